#pragma once
// A level's worth of rescue, from code and data: the shipped level UI (banners, hostage icons,
// end screens), the reference holder with its camera, and a vehicle of the variant under test
// built from data: a body 10 above the ground with the rope end 1 below it (a kinematic sphere
// whose contacts with containers reach OnRopeCollision), a gun, the aim marker and the rescue
// effect. The game stays out of play, so the vehicle neither steers nor
// fires; the tests call its rescue operations directly. Frames are 1/64 s (exact in binary).
#include <cmath>
#include <string>
#include <vector>

#include "../combat/combat_fixture.h"
#include "combat/chest_controller.h"
#include "flow/game_reference_holder.h"
#include "flow/hostages_manager.h"
#include "platform/data/assets.h"
#include "platform/physics/sphere_collider.h"
#include "player/player_controller.h"

namespace sky::test {

class RescueTest : public CombatTest {
protected:
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override {
        CombatTest::SetUp();
        HostagesManager::HostageCount = 0;
        ui = AddLevelUi();
        AddGameManager();
        GameObject* eye = world.CreateGameObject("Camera");
        eye->transform().SetPosition(Vector3(0.0f, 20.0f, -10.0f));
        holder = world.CreateGameObject("References")->AddComponent<GameReferenceHolder>();
        holder->cameraGameobject = eye;
    }
    void TearDown() override {
        HostagesManager::HostageCount = 0;
        CombatTest::TearDown();
    }

    // The vehicle of the variant (a PlayerController type name), with extra fields for its
    // controller (JSON members, such as the saucer's beam).
    void BuildVehicle(const std::string& variant, const std::string& extraFields = "") {
        const std::string text = R"({"name": "Rig", "children": [
            {"name": "Vehicle", "transform": {"position": [0, 10, 0]},
             "components": [
               {"type": ")" + variant +
                                 R"(",
                "movement": {"ref": "Vehicle", "component": "PlayerMovement"},
                "helicopter": {"ref": "Vehicle/Body"},
                "ropeKeeper": {"ref": "Vehicle/Body/RopeEnd"},
                "gunObject": {"ref": "Vehicle/Body/Gun"},
                "moveTarget": {"ref": "Marker"},
                "hostageSaveParticle": {"asset": "templates/effects/rescue_sparkle.json"})" +
                                 extraFields + R"(},
               {"type": "PlayerMovement", "enabled": false}],
             "children": [
               {"name": "Body", "children": [
                 {"name": "RopeEnd", "transform": {"position": [0, -1, 0]},
                  "components": [
                    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                    {"type": "SphereCollider", "radius": 0.3},
                    {"type": "EventTrigger", "tagControl": true, "tagList": ["Container"],
                     "onCollisionEnter": [
                       {"target": {"ref": "Vehicle", "component": "PlayerController"},
                        "method": "PlayerController.OnRopeCollision"}]}]},
                 {"name": "Gun", "active": false},
                 {"name": "Beam", "active": false}]}]},
            {"name": "Marker"}]})";
        rig = world.Instantiate(
            *Keep("Rig", Assets::Get().BuildFromText(text, "templates/rig.json")));
        vehicle = rig->GetComponentInChildren<PlayerController>();
        body = &rig->Find("Vehicle/Body")->transform();
        rope = &rig->Find("Vehicle/Body/RopeEnd")->transform();
        holder->playerController = vehicle;
        Frames(1, kStep);
    }

    // A hostage standing at position: tagged, with a static collider the aim volume would see.
    Transform& Hostage(const std::string& name, const Vector3& position) {
        GameObject* hostage = world.CreateGameObject(name);
        hostage->SetTag("Hostage");
        hostage->transform().SetPosition(position);
        hostage->AddComponent<SphereCollider>()->radius = 0.5f;
        return hostage->transform();
    }
    // Counts the hostages placed so far, as a level's tally does before its first frame.
    HostagesManager* CountHostages() {
        auto* manager = world.CreateGameObject("Hostages")->AddComponent<HostagesManager>();
        Frames(1, kStep);
        return manager;
    }

    // Steps whole frames until at least seconds have passed since `since` (game time).
    void RunUntil(double since, double seconds) {
        while (Time::time() - since < seconds - 1e-9) {
            Frames(1, kStep);
        }
    }
    static float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
    // Every live copy of the rescue effect.
    std::vector<GameObject*> RescueEffects() const {
        std::vector<GameObject*> found;
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            GameObject& root = world.root(i);
            if (root.name() == "RescueSparkle" && !root.isDestroyPending()) {
                found.push_back(&root);
            }
        }
        return found;
    }

    GameObject* ui = nullptr;
    GameReferenceHolder* holder = nullptr;
    GameObject* rig = nullptr;
    PlayerController* vehicle = nullptr;
    Transform* body = nullptr;
    Transform* rope = nullptr;
};

}  // namespace sky::test
