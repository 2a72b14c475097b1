#pragma once
// A vehicle built from code over a flat ground whose top is at height 0: the controller (a
// variant that records what it collects), its flight, the aim marker, the camera rig with its
// follower, the gun with its muzzle, a fire detector driven by hand, the aim counter, the
// health bar, smoke, shield, broken model, effects and bomb, the shipped level UI for the
// banners and buttons, and an input handler that runs before the vehicle. The game is in play
// unless a test says otherwise.
#include <string>
#include <vector>

#include "../combat/combat_fixture.h"
#include "ai/detection/detector.h"
#include "combat/bomb_controller.h"
#include "flow/game_manager.h"
#include "platform/graphics/camera.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptic_backend.h"
#include "platform/input/pointer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/input_handler.h"
#include "player/object_follower.h"
#include "player/player_controller.h"

namespace sky::test {

// A detector whose list the test writes.
class ManualDetector final : public Detector {
public:
    using Detector::Add;
    void Lose(GameObject& object) {
        for (std::size_t i = 0; i < detectedObjects.size(); ++i) {
            if (detectedObjects[i].Get() == &object) {
                RemoveAt(i);
                return;
            }
        }
    }
    // For entries whose object was destroyed.
    void LoseAt(std::size_t index) { RemoveAt(index); }
};

class RecordingVehicle final : public PlayerController {
public:
    using PlayerController::gunParticle;
    using PlayerController::healthParticle;
    using PlayerController::shieldParticle;

    void OnCollectHostage(Transform& hostage) override {
        collected.push_back("hostage " + hostage.gameObject().name());
    }
    void OnCollectChest(Transform& chest) override {
        collected.push_back("chest " + chest.gameObject().name());
    }
    void OnGainSpecialPower(RewardType rewardType) override {
        greeted.push_back(static_cast<int>(rewardType));
    }
    std::vector<std::string> collected;
    std::vector<int> greeted;
};

class VehicleTest : public CombatTest {
protected:
    static constexpr float kShieldSize = 3.0f;

    void SetUp() override {
        CombatTest::SetUp();
        Pointer::Reset();
        world.CreateGameObject("Input")->AddComponent<InputHandler>();
        ground = MakeWall("Ground", Vector3(0.0f, -1.0f, 0.0f), false);
        ground->transform().SetLocalScale(Vector3(100.0f, 1.0f, 100.0f));
        ui = world.Instantiate(Assets::Get().LoadTemplate("templates/ui/level_ui.json"));
        BuildVehicle();
        GameManager::gameState = GameState::InGame;
    }
    void TearDown() override {
        Pointer::Reset();
        CombatTest::TearDown();
    }

    void BuildVehicle() {
        root = world.CreateGameObject("Vehicle");
        root->SetActive(false);
        player = root->AddComponent<RecordingVehicle>();
        movement = root->AddComponent<PlayerMovement>();
        player->movement = movement;

        body = Child(root, "Body");
        movement->graphics = &body->transform();
        player->helicopter = &body->transform();
        gun = Child(body, "Gun");
        gun->SetActive(false);
        player->gunObject = &gun->transform();
        GameObject* muzzle = Child(gun, "Muzzle");
        muzzle->transform().SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
        player->firePoint = &muzzle->transform();
        detector = root->AddComponent<ManualDetector>();
        player->fireDetector = detector;

        fractured = Child(body, "Broken");
        fractured->SetActive(false);
        smoke = Child(body, "Smoke");
        smoke->SetActive(false);
        player->smokeParticle = smoke;
        player->helicopterFractured = fractured;
        shield = Child(body, "Shield");
        shield->transform().SetLocalScale(Vector3(kShieldSize));
        shield->SetActive(false);
        player->shieldObject = shield;
        player->gunParticle = Particles(body, "GunSparkle");
        player->healthParticle = Particles(body, "HealthSparkle");
        player->shieldParticle = Particles(body, "ShieldSparkle");
        player->explodeParticle = EffectTemplate("Explosion");
        player->bombPrefab = BombTemplate();
        player->bombLayerMask.value = ~0u;

        marker = world.CreateGameObject("Marker");
        player->moveTarget = &marker->transform();
        GameObject* rig = world.CreateGameObject("CameraRoot");
        follower = rig->AddComponent<ObjectFollower>();
        player->cameraRootTransform = &rig->transform();
        GameObject* eye = Child(rig, "Camera");
        eye->transform().SetLocalPosition(Vector3(0.0f, 20.0f, -10.0f));
        camera = eye->AddComponent<Camera>();
        player->cameraTransform = &eye->transform();
        player->cameraComponent = camera;
        player->aimLayer.value = ~0u;

        GameObject* counter = world.CreateGameObject("AimCounter");
        aimCounter = counter->AddComponent<RectTransform>();
        aimCounter->transform().SetLocalScale(kVectorZero);
        player->aimCounter = aimCounter;
        counterText = Child(counter, "Seconds")->AddComponent<Text>();
        player->aimCounterText = counterText;
        counterFill = Child(counter, "Fill")->AddComponent<Image>();
        player->aimCounterProgress = counterFill;
        healthBg = world.CreateGameObject("HealthBg");
        player->healthBg = healthBg;
        healthBar = Child(healthBg, "Bar")->AddComponent<Image>();
        player->healthProgress = healthBar;

        player->bulletPrefab = BulletTemplate();
        root->SetActive(true);
        Frames(1);
    }

    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = world.CreateGameObject(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    ParticleSystem* Particles(GameObject* parent, const std::string& name) {
        auto* particles = Child(parent, name)->AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        return particles;
    }
    TemplateRef BulletTemplate() {
        auto root = GameObject::CreateTemplate("PlayerBullet");
        root->AddComponent<BulletController>()->destroyWhenSpent = true;
        return Keep("PlayerBullet", std::move(root));
    }
    // A bomb that stays where it is dropped, so that the blast's centre is known.
    TemplateRef BombTemplate() {
        auto root = GameObject::CreateTemplate("Bomb");
        root->AddComponent<BombController>();
        return Keep("Bomb", std::move(root));
    }
    // An enemy standing at position.
    GameObject* Enemy(const std::string& name, const Vector3& position) {
        GameObject* enemy = world.CreateGameObject(name);
        enemy->transform().SetPosition(position);
        return enemy;
    }
    // A trigger sphere with the tag, standing at position: a hostage or a chest to aim at.
    Collider* Collectable(const std::string& name, const std::string& tag,
                          const Vector3& position = kVectorZero) {
        GameObject* object = world.CreateGameObject(name);
        object->SetTag(tag);
        object->transform().SetPosition(position);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        return sphere;
    }
    // Every live root object of that name, in creation order.
    std::vector<GameObject*> Roots(const std::string& name) const {
        std::vector<GameObject*> found;
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            GameObject& object = world.root(i);
            if (object.name() == name && !object.isDestroyPending()) {
                found.push_back(&object);
            }
        }
        return found;
    }
    // Every live bullet of the player, in creation order.
    std::vector<BulletController*> Bullets() const {
        std::vector<BulletController*> found;
        for (GameObject* object : Roots("PlayerBullet")) {
            found.push_back(object->GetComponent<BulletController>());
        }
        return found;
    }

    GameObject* ground = nullptr;
    GameObject* ui = nullptr;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    RecordingVehicle* player = nullptr;
    PlayerMovement* movement = nullptr;
    ManualDetector* detector = nullptr;
    GameObject* gun = nullptr;
    GameObject* fractured = nullptr;
    GameObject* smoke = nullptr;
    GameObject* shield = nullptr;
    GameObject* marker = nullptr;
    ObjectFollower* follower = nullptr;
    Camera* camera = nullptr;
    RectTransform* aimCounter = nullptr;
    Text* counterText = nullptr;
    Image* counterFill = nullptr;
    GameObject* healthBg = nullptr;
    Image* healthBar = nullptr;
};

}  // namespace sky::test
