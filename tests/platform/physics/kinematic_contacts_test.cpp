#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

enum class Side { Static, Kinematic, Dynamic };

struct KnockCase {
    const char* name;
    Side target;  // what the kinematic probe is moved into
    bool reports;
};

class KinematicContacts : public PhysicsTest, public ::testing::WithParamInterface<KnockCase> {};

// A kinematic unit box moved by its transform in steps of 0.25 through a unit box at the
// origin (the rope end of a tween sweeping over a container or a wall).
TEST_P(KinematicContacts, ReportAHitOnlyAgainstOtherBodies) {
    const KnockCase& c = GetParam();
    auto* target = MakeWith<BoxCollider>("Target", Vector3(0.0f));
    if (c.target != Side::Static) {
        Rigidbody* body = AddBody(&target->gameObject(), c.target == Side::Kinematic);
        body->useGravity = false;
    }
    ReportRecorder* targetRecorder = Record(&target->gameObject());
    GameObject* probe = Make("Probe", Vector3(-3.0f, 0.0f, 0.0f));
    probe->AddComponent<BoxCollider>();
    AddBody(probe, true);
    ReportRecorder* probeRecorder = Record(probe);

    Log all;
    for (int i = 0; i < 24; ++i) {
        probe->transform().SetPosition(Vector3(-3.0f + 0.25f * static_cast<float>(i), 0.0f, 0.0f));
        Frames(1);
        for (const std::string& line : Take()) {
            all.push_back(line);
        }
    }
    if (!c.reports) {
        EXPECT_EQ(all, Log{});
        return;
    }
    // One hit to each side, however long the boxes stay in each other.
    EXPECT_EQ(all, (Log{"Target: hit Probe", "Probe: hit Target"}));
    ASSERT_FALSE(probeRecorder->lastContacts.empty());
    ASSERT_EQ(targetRecorder->lastContacts.size(), probeRecorder->lastContacts.size());
    const ContactPoint& contact = probeRecorder->lastContacts[0];
    EXPECT_EQ(contact.thisCollider, probe->GetComponent<Collider>());
    EXPECT_EQ(contact.otherCollider, target);
    // The probe came from -x: the target pushes it back along -x.
    EXPECT_NEAR(contact.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(contact.point.x, -0.5f, 0.3f);
    EXPECT_NEAR(targetRecorder->lastContacts[0].normal.x, 1.0f, 1e-3f);
    EXPECT_EQ(targetRecorder->lastCollision.rigidbody, probe->GetComponent<Rigidbody>());
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicContacts,
                         ::testing::Values(KnockCase{"IntoKinematic", Side::Kinematic, true},
                                           KnockCase{"IntoDynamic", Side::Dynamic, true},
                                           KnockCase{"ThroughStaticIsSilent", Side::Static, false}),
                         [](const ::testing::TestParamInfo<KnockCase>& info) {
                             return std::string(info.param.name);
                         });

// The container knocked loose by the rope: kinematic until it is hit, then simulated and
// pushed; it then hits the static ground like any falling body.
TEST_F(KinematicContacts, KnockedContainerFallsOntoTheGroundItUsedToIgnore) {
    auto* ground = MakeWith<BoxCollider>("Ground", Vector3(0.0f, -0.5f, 0.0f));
    ground->size = Vector3(40.0f, 1.0f, 40.0f);
    GameObject* container = Make("Container", Vector3(0.0f, 0.5f, 0.0f));
    container->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(container, true);
    Record(container);
    Frames(5);
    // Resting on the ground while kinematic reports nothing.
    EXPECT_EQ(Take(), Log{});

    container->transform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    body->SetIsKinematic(false);
    body->AddForce(Vector3(3.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    Frames(60);
    EXPECT_EQ(Take(), Log{"Container: hit Ground"});
    EXPECT_NEAR(container->transform().position().y, 0.5f, 0.05f);
}

// A kinematic body that stands still rests between moves: a static trigger turned onto it
// still meets it, stays with it while both stand still, and leaves it.
TEST_F(KinematicContacts, AStaticTriggerTurnedOntoAStillKinematicBodyMeetsIt) {
    GameObject* probe = Make("Probe", Vector3(4.0f, 0.0f, 0.0f));
    probe->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(probe, true);
    auto* cone = MakeWith<BoxCollider>("Cone", Vector3(0.0f));
    cone->isTrigger = true;
    Record(&cone->gameObject());
    Frames(5);
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(body->IsSleeping());

    cone->transform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Take(), Log{"Cone: enter Probe"});
    Frames(3);
    EXPECT_EQ(Take(), (Log{"Cone: stay Probe", "Cone: stay Probe", "Cone: stay Probe"}));
    cone->transform().SetPosition(Vector3(0.0f));
    Frames(1);
    EXPECT_EQ(Take(), Log{"Cone: exit Probe"});
}

// A crate on a platform that stands still falls asleep; the platform moving again wakes it
// and lifts it, and stopping does not fling it.
TEST_F(KinematicContacts, ACrateSleepsOnAStillPlatformAndRidesItWhenItMoves) {
    auto* platform = MakeWith<BoxCollider>("Platform", Vector3(0.0f));
    platform->size = Vector3(6.0f, 0.5f, 6.0f);
    AddBody(&platform->gameObject(), true);
    GameObject* crate = Make("Crate", Vector3(0.0f, 0.8f, 0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, false);
    Frames(200);
    ASSERT_TRUE(body->IsSleeping());
    const float restingY = crate->transform().position().y;

    for (int i = 1; i <= 25; ++i) {
        platform->transform().SetPosition(Vector3(0.0f, 0.02f * static_cast<float>(i), 0.0f));
        Frames(1);
    }
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(crate->transform().position().y, restingY + 0.3f);
    Frames(30);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_NEAR(crate->transform().position().y, restingY + 0.5f, 0.05f);
}

}  // namespace
}  // namespace sky::test
