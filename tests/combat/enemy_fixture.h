/*
 * Puts an enemy of a chosen type into a running test world, so that the test decides what it sees
 * and when. SetUp prepares the managers and the play state; a test then builds a bullet pool if it
 * expects shots, makes an enemy and a target, and reports the target through the enemy's detector.
 * From there the stepped frames drive the enemy, and the outcome is read back from its fields and
 * from the event trace. Pool and enemy are tied together by the key "bullet", which both builders
 * write.
 */
#pragma once
// Sentries built in code for the enemy tests: a hit capsule, the soldier's animator, a light,
// a muzzle a metre ahead, a radar gauge, and a detector the test feeds by hand; bullets from a
// pool of plain straight bullets; targets that are bare objects tagged "Player".
#include <string>
#include <vector>

#include "ai/detection/detector.h"
#include "combat/enemy_base.h"
#include "combat_fixture.h"
#include "flow/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/capsule_collider.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sky::test {

// A detector whose reports the test makes.
class HandDetector final : public Detector {
public:
    void Report(GameObject& object) { Add(object); }
    // Matches by address and returns at once, so the loop never goes on over a list it has just
    // changed. An object that is not listed is ignored.
    void ReportLost(GameObject& object) {
        for (std::size_t i = 0; i < detectedObjects.size(); ++i) {
            if (detectedObjects[i].Get() == &object) {
                RemoveAt(i);
                return;
            }
        }
    }
};

class EnemyTest : public CombatTest {
protected:
    static constexpr float kMuzzleAhead = 1.0f;

    // The play state is set last, so it holds whatever the helpers before it did.
    void SetUp() override {
        CombatTest::SetUp();
        AddGameManager();
        AddLevelUi();
        AddReferences();
        GameManager::gameState = GameState::InGame;
    }
    // A pool of straight bullets at speed 5 (none by default: a test builds what it needs).
    void BuildBulletPool(int count) {
        auto bullet = GameObject::CreateTemplate("EnemyBullet");
        // Kinematic, so physics neither drops nor pushes the bullet.
        bullet->AddComponent<Rigidbody>()->isKinematic = true;
        auto* sphere = bullet->AddComponent<SphereCollider>();
        sphere->radius = 0.1f;
        sphere->isTrigger = true;
        bullet->AddComponent<BulletController>();
        // The tag must equal the bulletPoolKey that MakeEnemy sets, or the enemy asks for a pool
        // that does not exist.
        BuildPools({{"bullet", Keep("EnemyBullet", std::move(bullet)), count, ExpandType::None}});
    }

    template <class T>
    T* MakeEnemy(const std::string& name, const Vector3& position) {
        GameObject* root = world.CreateGameObject(name);
        // The root stays inactive until every reference below is set, so code that runs on
        // activation finds the detector, muzzle and gauge in place.
        root->SetActive(false);
        root->transform().SetPosition(position);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->center = Vector3(0.0f, 0.9f, 0.0f);
        auto* anim = root->AddComponent<Animator>();
        anim->controller = "anim/soldier.json";

        GameObject* sight = root->CreateChild("Sight");
        auto* detector = sight->AddComponent<HandDetector>();
        GameObject* light = root->CreateChild("Light");
        light->transform().SetLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
        auto* lamp = light->AddComponent<MeshRenderer>();
        lamp->SetColor(Color(0.5f, 0.5f, 0.5f, 0.4f));
        GameObject* muzzle = root->CreateChild("Muzzle");
        // As a child the muzzle turns with the enemy: unrotated at (2, 0, 2) it has its muzzle at
        // (2, 1.2, 3).
        muzzle->transform().SetLocalPosition(Vector3(0.0f, 1.2f, kMuzzleAhead));

        GameObject* radar = root->CreateChild("Radar");
        radar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        GameObject* gaugeBg = radar->CreateChild("Bg");
        auto* bgRect = gaugeBg->AddComponent<RectTransform>();
        // Zero scale keeps the gauge invisible until something scales it up.
        gaugeBg->transform().SetLocalScale(kVectorZero);
        GameObject* fill = gaugeBg->CreateChild("Fill");
        fill->AddComponent<RectTransform>();
        auto* fillImage = fill->AddComponent<Image>();
        fillImage->type = Image::Type::Filled;

        T* enemy = root->AddComponent<T>();
        enemy->seeDetector = detector;
        enemy->firePoint = &muzzle->transform();
        enemy->animator = anim;
        enemy->seeLight = &light->transform();
        enemy->seeLightRenderer = lamp;
        enemy->fireDelay = 1.0f;
        enemy->damage = 10.0f;
        enemy->bulletPoolKey = "bullet";
        enemy->radarFillImage = fillImage;
        enemy->radarImageBg = bgRect;
        root->SetActive(true);
        return enemy;
    }
    GameObject* MakeTarget(const std::string& name, const Vector3& position) {
        GameObject* target = world.CreateGameObject(name);
        target->SetTag("Player");
        target->transform().SetPosition(position);
        return target;
    }
    // The cast is unchecked. It holds for an enemy from MakeEnemy, which installs a HandDetector;
    // with another detector type the behaviour is undefined.
    static HandDetector& DetectorOf(const EnemyBase& enemy) {
        return static_cast<HandDetector&>(*enemy.seeDetector);
    }
    static Vector3 Rgb(const EnemyBase& enemy) { return Vector3(enemy.seeLightRenderer->color()); }
    // Counts over the whole trace as it stands, so a caller interested in a span compares the
    // counts before and after it. Each trace line must have an "ev" key, because reading a missing
    // key from a const json is undefined.
    int Count(const std::string& event) const {
        int count = 0;
        for (const nlohmann::json& line : trace) {
            count += line["ev"] == event ? 1 : 0;
        }
        return count;
    }
    // The frames (1-based, from now) in which the enemy fired, over the next `frames` frames.
    std::vector<int> ShotFrames(int frames) {
        // Steps the world one frame at a time and compares the counts around each step. Shots in
        // the 3rd and 11th frame give {3, 11}; two shots within one frame give a single entry.
        std::vector<int> shots;
        for (int i = 1; i <= frames; ++i) {
            const int before = Count("shot");
            Frames(1);
            if (Count("shot") > before) {
                shots.push_back(i);
            }
        }
        return shots;
    }
    TweenSystem& tweens() { return world.System<TweenSystem>(); }
};

}  // namespace sky::test
