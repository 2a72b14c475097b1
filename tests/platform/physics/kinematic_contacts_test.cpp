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

}  // namespace
}  // namespace sky::test
