#pragma once
// A world for combat tests: the flow state reset, pools that can be built from code, shooters
// and damage receivers made from primitives, stepped by exact frames.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../flow/flow_fixture.h"
#include "combat/bullet_controller.h"
#include "game/i_damageable.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "services/object_pooler.h"

namespace sky::test {

// Records every hit it takes.
class DamageRecorder final : public Behaviour, public IDamageable {
public:
    void ApplyDamage(float damage, GameObject* damageOwner) override {
        hits.push_back({damage, damageOwner});
    }
    std::vector<std::pair<float, GameObject*>> hits;
};

class CombatTest : public FlowTest {
protected:
    // A template whose root carries a particle effect that does not play on its own.
    TemplateRef EffectTemplate(const std::string& name) {
        auto root = GameObject::CreateTemplate(name);
        root->AddComponent<ParticleSystem>()->playOnAwake = false;
        return Keep(name, std::move(root));
    }
    TemplateRef Keep(const std::string& name, std::unique_ptr<GameObject> root) {
        auto asset = std::make_unique<TemplateAsset>("templates/" + name + ".json");
        asset->SetRoot(std::move(root));
        templates_.push_back(std::move(asset));
        return TemplateRef(templates_.back().get());
    }
    // Builds the pools (one frame) from (tag, template, count) definitions.
    void BuildPools(std::vector<ObjectPoolItem> items) {
        auto* pooler = world.CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->poolObjects = std::move(items);
        Frames(1);
    }
    // A bullet with a small trigger sphere on a kinematic body, not yet fired.
    BulletController* MakeBullet(const Vector3& position, float speed = 5.0f) {
        GameObject* object = world.CreateGameObject("Bullet");
        object->transform().SetPosition(position);
        object->AddComponent<Rigidbody>()->isKinematic = true;
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->radius = 0.1f;
        sphere->isTrigger = true;
        auto* bullet = object->AddComponent<BulletController>();
        bullet->SetSpeed(speed);
        return bullet;
    }
    // A static box of the given half-extent, optionally taking damage.
    GameObject* MakeWall(const std::string& name, const Vector3& position, bool damageable,
                         float half = 1.0f) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>()->size = Vector3(2.0f * half);
        if (damageable) {
            object->AddComponent<DamageRecorder>();
        }
        return object;
    }

private:
    std::vector<std::unique_ptr<TemplateAsset>> templates_;
};

}  // namespace sky::test
