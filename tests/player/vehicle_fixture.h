#pragma once
// A vehicle built from code over a flat ground: the controller (a variant that records what it
// collects), its flight, the aim marker, the camera rig with its follower, the gun with its
// muzzle, a fire detector driven by hand, the aim counter and the health bar. The game is in
// play unless a test says otherwise.
#include <string>
#include <vector>

#include "../combat/combat_fixture.h"
#include "ai/detection/detector.h"
#include "flow/game_manager.h"
#include "platform/graphics/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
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
};

class RecordingVehicle final : public PlayerController {
public:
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
    void SetUp() override {
        CombatTest::SetUp();
        ground = MakeWall("Ground", Vector3(0.0f, -0.5f, 0.0f), false);
        ground->transform().SetLocalScale(Vector3(100.0f, 1.0f, 100.0f));
        BuildVehicle();
        GameManager::gameState = GameState::InGame;
    }

    void BuildVehicle() {
        GameObject* root = world.CreateGameObject("Vehicle");
        root->SetActive(false);
        player = root->AddComponent<RecordingVehicle>();
        movement = root->AddComponent<PlayerMovement>();
        player->movement = movement;

        GameObject* model = Child(root, "Body");
        movement->graphics = &model->transform();
        player->helicopter = &model->transform();
        gun = Child(model, "Gun");
        player->gunObject = &gun->transform();
        GameObject* muzzle = Child(gun, "Muzzle");
        muzzle->transform().SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
        player->firePoint = &muzzle->transform();
        detector = root->AddComponent<ManualDetector>();
        player->fireDetector = detector;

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
        player->aimCounter = counter->AddComponent<RectTransform>();
        counterText = Child(counter, "Seconds")->AddComponent<Text>();
        player->aimCounterText = counterText;
        counterFill = Child(counter, "Fill")->AddComponent<Image>();
        player->aimCounterProgress = counterFill;

        player->bulletPrefab = BulletTemplate();
        root->SetActive(true);
        Frames(1);
    }

    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = world.CreateGameObject(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    TemplateRef BulletTemplate() {
        auto root = GameObject::CreateTemplate("PlayerBullet");
        root->AddComponent<BulletController>()->destroyWhenSpent = true;
        return Keep("PlayerBullet", std::move(root));
    }
    // An enemy standing at position.
    GameObject* Enemy(const std::string& name, const Vector3& position) {
        GameObject* enemy = world.CreateGameObject(name);
        enemy->transform().SetPosition(position);
        return enemy;
    }
    // Every live bullet of the player, in creation order.
    std::vector<BulletController*> Bullets() const {
        std::vector<BulletController*> found;
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            GameObject& root = world.root(i);
            if (auto* bullet = root.GetComponent<BulletController>()) {
                if (!root.isDestroyPending()) {
                    found.push_back(bullet);
                }
            }
        }
        return found;
    }

    GameObject* ground = nullptr;
    RecordingVehicle* player = nullptr;
    PlayerMovement* movement = nullptr;
    ManualDetector* detector = nullptr;
    GameObject* gun = nullptr;
    GameObject* marker = nullptr;
    ObjectFollower* follower = nullptr;
    Camera* camera = nullptr;
    Text* counterText = nullptr;
    Image* counterFill = nullptr;
};

}  // namespace sky::test
