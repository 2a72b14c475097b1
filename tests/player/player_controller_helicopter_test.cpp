// The helicopter's rope: the rope end flies to what the aim counter takes, a hostage hangs
// from it and shrinks away, a chest is swung over, and the rope end comes back under the body.
#include "player/player_controller_helicopter.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "player/rescue_fixture.h"

namespace sky::test {
namespace {

class HelicopterTest : public RescueTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the vehicle under test is built by the name of
        // its controller.
        RescueTest::SetUp();
        BuildVehicle("PlayerControllerHelicopter");
    }
};

// The whole rescue on one clock: counted at 0 s, hanging from the rope at 0.4, back under the body
// by 1.5, shrinking from 2.5 and gone at 2.9. Checks just before and at a deadline pin it from
// both sides.
TEST_F(HelicopterTest, TheRopeEndReachesTheHostageIn04SecondsAndItShrinksAwayAt29) {
    Transform& hostage = Hostage("Hostage", Vector3(4.0f, 0.0f, 9.0f));
    HostagesManager::HostageCount = 3;
    // Read before the call, so that the offsets given to RunUntil count from the taking itself.
    const double taken = Time::time();
    vehicle->OnCollectHostage(hostage);

    // Counted at once, before the rope arrives.
    ASSERT_EQ(Events("hostage_collected").size(), 1u);
    EXPECT_EQ(Events("hostage_collected")[0]["remaining"], 2);
    // The collider goes off in the same call, so the waiting hostage makes no further contacts.
    EXPECT_FALSE(hostage.gameObject().GetComponent<SphereCollider>()->enabled());

    RunUntil(taken, 0.39);
    EXPECT_NE(hostage.parent(), rope);
    EXPECT_TRUE(Events("hostage_saved").empty());
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 0u);

    RunUntil(taken, 0.4);
    ASSERT_EQ(hostage.parent(), rope);
    // Taken where it stood: the rope end was on it.
    EXPECT_LT(glm::length(hostage.localPosition()), 1e-3f);
    // Looser than the local check, but enough to show that the rope end came down to the hostage
    // and that the hostage was not pulled up to the rope.
    EXPECT_LT(Distance(hostage.position(), Vector3(4.0f, 0.0f, 9.0f)), 1.0f);
    ASSERT_EQ(Events("hostage_saved").size(), 1u);
    // Work is done in whole steps, so the event may be off the exact time by up to one step.
    EXPECT_NEAR(Events("hostage_saved")[0]["t"].get<double>() - taken, 0.4, kStep);
    const auto banners = Events("banner");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["text"], "HOSTAGE SAVED");
    EXPECT_EQ(banners[0]["color"], nlohmann::json::array({0, 1, 0, 1}));
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 1u);

    // The rope end heads back under the body and carries the hostage up with it.
    RunUntil(taken, 1.5);
    // The rest position is local, one unit below the rope end's parent, so it holds wherever the
    // vehicle is.
    EXPECT_LT(Distance(rope->localPosition(), Vector3(0.0f, -1.0f, 0.0f)), 1e-4f);
    EXPECT_LT(Distance(hostage.position(), rope->position()), 1e-4f);

    RunUntil(taken, 2.49);
    EXPECT_EQ(hostage.localScale(), Vector3(1.0f));
    EXPECT_TRUE(RescueEffects().empty());
    RunUntil(taken, 2.6);
    // The shrink is under way 0.1 s after its start. It takes 0.4 s, from 2.5 to 2.9, and the
    // object stays active until it is over.
    EXPECT_NE(hostage.localScale(), Vector3(1.0f));
    RunUntil(taken, 2.89);
    EXPECT_TRUE(hostage.gameObject().activeSelf());
    EXPECT_TRUE(RescueEffects().empty());

    RunUntil(taken, 2.9);
    EXPECT_EQ(hostage.localScale(), Vector3(0.0f));
    EXPECT_FALSE(hostage.gameObject().activeSelf());
    // The effect appears once the hostage is gone, at the place where it hung.
    const auto effects = RescueEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_LT(Distance(effects[0]->transform().position(), hostage.position()), 1e-4f);
    // Still one event: the hostage is announced when the rope reaches it and not again when it
    // vanishes.
    EXPECT_EQ(Events("hostage_saved").size(), 1u);
}

TEST_F(HelicopterTest, ASecondHostageTakenWhileTheFirstHangsHasItsOwnRescue) {
    Transform& first = Hostage("First", Vector3(4.0f, 0.0f, 9.0f));
    Transform& second = Hostage("Second", Vector3(-3.0f, 0.0f, 6.0f));
    HostagesManager::HostageCount = 2;
    const double start = Time::time();
    vehicle->OnCollectHostage(first);
    RunUntil(start, 1.0);
    const double secondTaken = Time::time();
    vehicle->OnCollectHostage(second);

    RunUntil(secondTaken, 0.4);
    // The rope end went to the second one, and the first travelled along, still hanging.
    EXPECT_EQ(second.parent(), rope);
    // A new target does not drop what already hangs: the first hostage stays a child of the rope
    // end.
    EXPECT_EQ(first.parent(), rope);
    EXPECT_LT(Distance(second.position(), Vector3(-3.0f, 0.0f, 6.0f)), 1.0f);
    ASSERT_EQ(Events("hostage_saved").size(), 2u);

    // Each shrinks 2.5 s after its own taking.
    RunUntil(start, 2.9);
    // At this moment 1.9 s have passed since the second taking, so the second is 0.6 s short of
    // its own shrink and keeps full size.
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_EQ(second.localScale(), Vector3(1.0f));
    ASSERT_EQ(RescueEffects().size(), 1u);
    const Vector3 firstGone = first.position();
    EXPECT_LT(Distance(RescueEffects()[0]->transform().position(), firstGone), 1e-4f);

    RunUntil(secondTaken, 2.9);
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_EQ(RescueEffects().size(), 2u);
    // The count went 2, 1, 0 with the two calls, and reaching 0 ended the level once.
    EXPECT_EQ(Events("hostage_collected").back()["remaining"], 0);
    EXPECT_EQ(Events("game_end").size(), 1u);
}

TEST_F(HelicopterTest, AHostageTakenWhileTheRopeIsStillOnItsWayToAnotherLosesNoRescue) {
    Transform& first = Hostage("First", Vector3(4.0f, 0.0f, 9.0f));
    Transform& second = Hostage("Second", Vector3(-3.0f, 0.0f, 6.0f));
    HostagesManager::HostageCount = 2;
    const double start = Time::time();
    vehicle->OnCollectHostage(first);
    // The rope end is 0.1 s into a flight of 0.4 s when the second hostage is taken.
    RunUntil(start, 0.1);
    const double secondTaken = Time::time();
    vehicle->OnCollectHostage(second);

    // The first is reached at once and announced, then the rope end carries it to the second.
    EXPECT_EQ(first.parent(), rope);
    // No frame has run since the second call, so that call itself completed the first flight.
    // Without this the first hostage would never be hung or announced, as the rope end now has a
    // new target.
    EXPECT_EQ(Events("hostage_saved").size(), 1u);
    RunUntil(secondTaken, 0.4);
    EXPECT_EQ(second.parent(), rope);
    EXPECT_EQ(first.parent(), rope);
    EXPECT_EQ(Events("hostage_saved").size(), 2u);
}

TEST_F(HelicopterTest, TheRopeEndSwingsOneUnitAboveAChestIn02SecondsWithoutABanner) {
    GameObject* chest = world.CreateGameObject("Chest");
    chest->SetTag("Chest");
    chest->transform().SetPosition(Vector3(2.0f, 0.0f, 5.0f));
    chest->AddComponent<BoxCollider>();
    auto* controller = chest->AddComponent<ChestController>();
    controller->rewardType = RewardType::Health;
    Frames(1, kStep);

    const double taken = Time::time();
    vehicle->OnCollectChest(chest->transform());
    EXPECT_TRUE(controller->isCollected());
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 1u);
    ASSERT_EQ(Events("chest_collected").size(), 1u);
    EXPECT_EQ(Events("chest_collected")[0]["reward"], "Health");

    // The rope end does not stay over the chest, so no single moment can be checked. The loop
    // samples each step and keeps the nearest one with its time.
    float closest = 1e9f;
    double reachedAfter = 0.0;
    while (Time::time() - taken < 0.3) {
        Frames(1, kStep);
        const float d = Distance(rope->position(), Vector3(2.0f, 1.0f, 5.0f));
        // With the strict comparison the earliest of equally near samples wins, which is the
        // arrival.
        if (d < closest) {
            closest = d;
            reachedAfter = Time::time() - taken;
        }
    }
    EXPECT_LT(closest, 1e-4f);
    EXPECT_NEAR(reachedAfter, 0.2, kStep);
    EXPECT_TRUE(Events("banner").empty());

    // Back under the body; the power's own banner comes later.
    RunUntil(taken, 1.0);
    EXPECT_LT(Distance(rope->localPosition(), Vector3(0.0f, -1.0f, 0.0f)), 1e-4f);
    RunUntil(taken, 1.9);
    ASSERT_EQ(Events("banner").size(), 1u);
    EXPECT_EQ(Events("banner")[0]["text"], "HEALTH INCREASED");
}

TEST_F(HelicopterTest, AHostageOrAChestIsTakenOnceEvenWhenTwoCompletionsComeInOneStep) {
    GameObject* chest = world.CreateGameObject("Chest");
    chest->SetTag("Chest");
    chest->AddComponent<BoxCollider>();
    chest->AddComponent<ChestController>();
    vehicle->OnCollectChest(chest->transform());
    // No frame runs between the two calls, so the first must mark the chest as taken right away;
    // anything put off to the next step would be too late.
    vehicle->OnCollectChest(chest->transform());
    EXPECT_EQ(Events("chest_collected").size(), 1u);
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 1u);
    EXPECT_FALSE(chest->GetComponent<BoxCollider>()->enabled());

    Transform& hostage = Hostage("Hostage", Vector3(4.0f, 0.0f, 9.0f));
    HostagesManager::HostageCount = 2;
    vehicle->OnCollectHostage(hostage);
    vehicle->OnCollectHostage(hostage);
    EXPECT_EQ(Events("hostage_collected").size(), 1u);
    // Down by one, from 2 to 1. Counting the hostage twice would bring it to 0 and end the level
    // too early.
    EXPECT_EQ(HostagesManager::HostageCount, 1);

    // Long enough for the delayed parts to play out, so a doubled rescue or reward would show up
    // as a second event.
    Frames(200, kStep);
    EXPECT_EQ(Events("hostage_saved").size(), 1u);
    EXPECT_EQ(Events("power_gained").size(), 1u);
}

// The rope's knock, with a report as the physics gives it.
TEST_F(HelicopterTest, TheRopeKnocksALooseObjectAtSpeed3AndLeavesStaticSceneryAlone) {
    GameObject* crate = world.CreateGameObject("Crate");
    crate->transform().SetPosition(Vector3(0.0f, 30.0f, 0.0f));
    auto* crateBox = crate->AddComponent<BoxCollider>();
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->isKinematic = true;
    // With gravity off, the speed read at the end is that of the knock alone.
    crateBody->useGravity = false;
    GameObject* wall = MakeWall("Wall", Vector3(20.0f, 0.0f, 0.0f), false);
    Frames(1, kStep);
    const std::size_t before = HapticCount();

    Collision scenery;
    scenery.collider = wall->GetComponent<BoxCollider>();
    scenery.gameObject = wall;
    // This report carries no rigidbody, so there is nothing to push and no haptic is played.
    vehicle->OnRopeCollision(scenery);
    EXPECT_EQ(HapticCount(), before);

    Collision loose;
    loose.collider = crateBox;
    loose.gameObject = crate;
    loose.rigidbody = crateBody;
    vehicle->OnRopeCollision(loose);
    // A kinematic body does not react to forces, so it has to be released before the knock can
    // move it.
    EXPECT_FALSE(crateBody->isKinematic);
    EXPECT_EQ(HapticsOf(HapticStyle::SoftImpact), 1u);
    Frames(2, kStep);
    EXPECT_NEAR(glm::length(crateBody->velocity()), 3.0f, 1e-3f);
}

TEST_F(HelicopterTest, TheRopesContactWithAContainerKnocksItLooseThroughItsWiring) {
    // Builds a tagged box and returns its body, or null for a fixed one without a body.
    auto container = [this](const std::string& name, const Vector3& position, bool loose) {
        GameObject* object = world.CreateGameObject(name);
        object->SetTag("Container");
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>();
        if (loose) {
            auto* body = object->AddComponent<Rigidbody>();
            body->isKinematic = true;
            return body;
        }
        // The cast is needed because both returns of the lambda must have the same type, and a
        // bare nullptr has its own.
        return static_cast<Rigidbody*>(nullptr);
    };
    // Both touch the rope end (at 0, 9, 0) from the start.
    Rigidbody* crate = container("Crate", Vector3(0.0f, 9.0f, 0.7f), true);
    container("Shed", Vector3(0.0f, 9.0f, -0.7f), false);
    const std::size_t before = HapticCount();
    Frames(4, kStep);
    EXPECT_FALSE(crate->isKinematic);
    // One haptic for two touching containers: the shed has no body and adds none, and the crate
    // adds no more in later steps.
    EXPECT_EQ(HapticCount(), before + 1);
    EXPECT_TRUE(Events("error").empty());
}

}  // namespace
}  // namespace sky::test
