// The shipped vehicle as the first level carries it: what sentries, bullets and the aim volume
// meet, and the wiring of its aim volume and of the level UI's power buttons.
#include <gtest/gtest.h>

#include "game/stored_progress.h"

#include "../flow/flow_fixture.h"
#include "combat/bullet_controller.h"
#include "flow/game_reference_holder.h"
#include "platform/core/project_settings.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"

namespace sky::test {
namespace {

// Opens the game scene afresh for each test and keeps a raw pointer to the vehicle it holds. The
// scene owns that vehicle, so the pointer is good only while the scene stays loaded.
class VehicleTemplateTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The first level's tutorial would pause play a second after it begins.
        SettingsStore::Shared().SetInt(kTutorialKey, 1);
        OpenGameScene();
        vehicle = GameReferenceHolder::Instance->playerController.Get();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the vehicle without checking it again.
        ASSERT_NE(vehicle, nullptr);
    }
    static int Layer(const char* name) { return ProjectSettings::Get().NameToLayer(name); }
    // Asks the project's layer table and simulates nothing, so a failure here points at the layer
    // settings and not at the position or size of a collider.
    static bool Meet(const char* a, const char* b) {
        return ProjectSettings::Get().LayersCollide(Layer(a), Layer(b));
    }

    PlayerController* vehicle = nullptr;
};

TEST_F(VehicleTemplateTest, SentriesSeeAKinematicRootWhoseCapsuleRisesThroughTheBody) {
    GameObject& root = vehicle->gameObject();
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), Layer("Player"));
    auto* body = root.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    auto* capsule = root.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger);
    // Half the height on either side of the centre gives the capsule's ends: a centre at 6 with a
    // height of 14 would reach from -1 to 13. These are local values set against a world height
    // below, which holds while the root is unscaled and the capsule stands along y.
    const float bottom = capsule->center.y - capsule->height / 2.0f;
    const float top = capsule->center.y + capsule->height / 2.0f;
    const float flight = vehicle->helicopter->position().y - root.transform().position().y;
    // Together the checks make the capsule span the whole gap from the root's own height to above
    // the flying body.
    EXPECT_LE(bottom, 0.0f);
    EXPECT_GE(flight, 10.0f) << "the body flies 10 or more above its root";
    EXPECT_GT(top, flight);
}

TEST_F(VehicleTemplateTest, ShotsKeepOutOfTheVehicleAndItsAimVolume) {
    const GameObject& shot = *vehicle->bulletPrefab;
    const char* shotLayer = "PlayerShot";
    EXPECT_EQ(shot.layer(), Layer(shotLayer));
    EXPECT_EQ(vehicle->bombPrefab->layer(), Layer(shotLayer));
    EXPECT_TRUE(shot.GetComponent<BulletController>()->destroyWhenSpent);
    // The player's shots and the sentries' bullets need separate layers: the vehicle must let the
    // first through and still be hit by the second.
    EXPECT_FALSE(Meet(shotLayer, "Player"));
    EXPECT_FALSE(Meet(shotLayer, "Aim"));
    EXPECT_TRUE(Meet(shotLayer, "Enemy"));
    EXPECT_TRUE(Meet("Bullet", "Player")) << "the sentries' bullets still hit the vehicle";
    EXPECT_FALSE(Meet("Aim", "Ground"));
}

// A shot that meets a piece of its own vehicle is spent there: a rope end hanging below the
// muzzle once ate every shot at a sentry behind the helicopter.
TEST_F(VehicleTemplateTest, NoColliderOfEitherVehicleMeetsItsOwnShots) {
    for (const char* asset : {"templates/vehicle/vehicle.json", "templates/vehicle/saucer.json"}) {
        SCOPED_TRACE(asset);
        const GameObject& player = Assets::Get().LoadTemplate(asset);
        const auto* controller = player.Find("Vehicle")->GetComponent<PlayerController>();
        ASSERT_NE(controller, nullptr);
        // Gun and bomb shots are separate templates with layers of their own, so both are held
        // against every collider found.
        for (const GameObject* shot : {&*controller->bulletPrefab, &*controller->bombPrefab}) {
            std::vector<Collider*> colliders;
            player.GetComponentsInChildren(colliders, true);
            // Without a lower bound the loop below would pass without checking anything if the
            // search came back empty.
            ASSERT_GE(colliders.size(), 3u);
            for (const Collider* collider : colliders) {
                const GameObject& piece = collider->gameObject();
                // The layer is read from the object that carries the collider, not from the root,
                // so a single child on the wrong layer is enough to fail.
                EXPECT_FALSE(ProjectSettings::Get().LayersCollide(shot->layer(), piece.layer()))
                    << shot->name() << " meets " << piece.Path() << " on layer "
                    << ProjectSettings::Get().layerNames[static_cast<std::size_t>(piece.layer())];
            }
        }
    }
}

TEST_F(VehicleTemplateTest, TheVehiclesPiecesStillMeetWhatTheyAreFor) {
    EXPECT_TRUE(Meet("Rope", "Container"));
    EXPECT_TRUE(Meet("Rope", "Ground"));
    EXPECT_TRUE(Meet("Wreck", "Ground")) << "the broken pieces fall onto the ground";
    EXPECT_TRUE(Meet("PlayerShot", "Ragdoll")) << "the soldiers' body parts take the gun's hits";
}

TEST_F(VehicleTemplateTest, AHostageUnderTheHoveringVehicleFillsTheCounterThroughTheAimVolume) {
    GameManager::Instance->StartGame();
    GameObject* hostage = world.CreateGameObject("Hostage");
    hostage->SetTag("Hostage");
    hostage->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    // A kinematic body is not pulled down by gravity, so the hostage stays at the height it was
    // given.
    hostage->AddComponent<Rigidbody>()->isKinematic = true;
    hostage->AddComponent<SphereCollider>()->radius = 0.5f;
    Frames(8);  // 1 s
    EXPECT_TRUE(vehicle->isSeeCollectable);
    // Eight frames make one second, so a frame lasts 0.125 s. The tolerance of 0.15 leaves room
    // for the count to start one frame late, at 0.875.
    EXPECT_NEAR(vehicle->aimTimeCounter, 1.0f, 0.15f);

    hostage->transform().SetPosition(Vector3(0.0f, 1.0f, 8.0f));
    Frames(1);
    EXPECT_FALSE(vehicle->isSeeCollectable) << "gone out of the volume";
}

TEST_F(VehicleTemplateTest, TheShieldAndBombButtonsCallTheLevelsVehicle) {
    GameManager::Instance->StartGame();
    UIManager& ui = *UIManager::Instance;
    // Invoking the click event directly tests the wiring from button to vehicle and leaves pointer
    // input out of it.
    ui.shieldButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(vehicle->isHaveShield);
    // Counted after the shield is up and just before the bomb, so the one extra root can come only
    // from the bomb button.
    const std::size_t roots = world.rootCount();
    ui.bombButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(world.rootCount(), roots + 1) << "a bomb on its way";
}

TEST_F(VehicleTemplateTest, TheGunStaysHiddenUntilItsPower) {
    EXPECT_FALSE(vehicle->gunObject->gameObject().activeSelf());
    vehicle->GainSpecialPower(RewardType::Gun);
    // The first check reads the gun's own flag; this one also needs every parent to be active, so
    // the gun has to be really showing.
    EXPECT_TRUE(vehicle->gunObject->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace sky::test
