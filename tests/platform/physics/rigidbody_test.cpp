/*
 * Checks how a rigidbody moves between kinematic and simulated states, how forces, gravity and
 * centre of mass act on it, and how it collides. The tests place objects through the fixture, step
 * whole frames and compare the result with values worked out by hand. A change made through a
 * component or transform is mostly checked after the next Frames call, since that is when the
 * simulation runs. The expected numbers rest on a step of 0.02 seconds, so 50 frames make one
 * second.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace sky::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The top face lies at y = 0, so a unit box resting on it is centred at y = 0.5. The box has
    // no rigidbody, which makes it static.
    BoxCollider* Ground() {
        auto* ground = MakeWith<BoxCollider>("Ground", Vector3(0.0f, -0.5f, 0.0f));
        ground->size = Vector3(40.0f, 1.0f, 40.0f);
        return ground;
    }
};

TEST_F(RigidbodyTest, KinematicBoxMadeDynamicFliesAtTheVelocityChange) {
    GameObject* crate = Make("Crate", Vector3(0.0f, 5.0f, 0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, true);
    // An uneven mass, so that a push wrongly divided by mass would show: 12 / 7 is about 1.7, not
    // 12.
    body->mass = 7.0f;
    Frames(3);
    EXPECT_EQ(crate->transform().position(), Vector3(0.0f, 5.0f, 0.0f));

    // The blast: simulated at once, pushed away at 12 whatever the mass.
    body->isKinematic = false;
    // The 3-4-5 triangle gives a direction of (0.6, 0, 0.8), hence the ratio 0.75 and the factor
    // 0.6 below.
    const Vector3 away = glm::normalize(Vector3(3.0f, 0.0f, 4.0f));
    body->AddForce(away * 12.0f, ForceMode::VelocityChange);
    Frames(1);
    const Vector3 velocity = body->velocity();
    // The vertical part is left out because gravity has already acted during the step.
    EXPECT_NEAR(glm::length(Vector3(velocity.x, 0.0f, velocity.z)), 12.0f, 1e-3f);
    EXPECT_NEAR(velocity.x / velocity.z, 0.75f, 1e-4f);
    EXPECT_NEAR(velocity.y, -9.81f * kStep, 1e-3f);
    // The position moves with the velocity gained in the same step: 12 * 0.6 * 0.02 = 0.144.
    EXPECT_NEAR(crate->transform().position().x, 12.0f * 0.6f * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, SwitchingKinematicKeepsThePoseAndStartsAtRest) {
    GameObject* crate = Make("Crate", Vector3(0.0f, 20.0f, 0.0f));
    crate->transform().SetRotation(glm::angleAxis(0.5f, glm::normalize(Vector3(1.0f, 2.0f, 0.0f))));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, false);
    body->SetAngularVelocity(Vector3(0.0f, 3.0f, 0.0f));
    // After 25 steps, half a second, the fall speed is about 4.9. The assertion makes sure there
    // is real speed to lose before the switch.
    Frames(25);
    ASSERT_LT(body->velocity().y, -4.0f);

    // Kinematic: it stops where it is and stays.
    const Vector3 position = crate->transform().position();
    const Quaternion rotation = crate->transform().rotation();
    body->SetIsKinematic(true);
    Frames(10);
    EXPECT_EQ(crate->transform().position(), position);
    EXPECT_EQ(crate->transform().rotation(), rotation);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    EXPECT_EQ(body->angularVelocity(), Vector3(0.0f));

    // It follows its transform: a ray finds it where it was moved.
    crate->transform().SetPosition(Vector3(5.0f, 10.0f, 0.0f));
    // The step carries the new transform into the physics world before the ray is cast.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5.0f, 30.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider>());

    // Dynamic again: from rest, not with the speed it had before, and falling.
    body->SetIsKinematic(false);
    Frames(1);
    // One step of gravity from rest gives about -0.196. Had the old speed survived the kinematic
    // spell, this would be near -5.
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-3f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().x, 5.0f, 1e-4f);
    // The dot product of two unit quaternions is 1 when they hold the same rotation, so this shows
    // that the spin from before did not resume either.
    EXPECT_NEAR(glm::dot(crate->transform().rotation(), rotation), 1.0f, 1e-5f);
    Frames(24);
    // One step and then 24 more make 25 since the switch, so the speed is 9.81 * 0.5, about 4.9.
    EXPECT_NEAR(body->velocity().y, -9.81f * 25.0f * kStep, 1e-2f);
}

TEST_F(RigidbodyTest, AVelocitySetWhileKinematicIsTheOneItStartsWith) {
    GameObject* crate = Make("Crate", Vector3(0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, true);
    body->useGravity = false;
    // The velocity is stored but moves nothing while the body is kinematic, as the unchanged
    // position below shows; it takes effect on the first simulated step, which covers 2 * 0.02 =
    // 0.04.
    body->SetVelocity(Vector3(2.0f, 0.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(crate->transform().position(), Vector3(0.0f));
    // Written directly, as data and the inspector do.
    body->isKinematic = false;
    Frames(1);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().x, 2.0f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, AddForceOnAKinematicBodyDoesNothing) {
    GameObject* crate = Make("Crate", Vector3(0.0f));
    crate->AddComponent<BoxCollider>();
    Rigidbody* body = AddBody(crate, true);
    // Unlike a velocity set while kinematic, a force is dropped and not kept for later.
    body->AddForce(Vector3(5.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    Frames(2);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    EXPECT_EQ(crate->transform().position(), Vector3(0.0f));
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, from 10 units on a body of mass 2
};

// Runs the same push once for each force mode, with the expected speed coming from the case.
class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirUnitsSay) {
    GameObject* ball = Make("Ball", Vector3(0.0f));
    ball->AddComponent<SphereCollider>();
    Rigidbody* body = AddBody(ball, false);
    body->mass = 2.0f;
    // With gravity off and nothing to hit, the push is the only thing that can change the
    // velocity.
    body->useGravity = false;
    body->AddForce(Vector3(10.0f, 0.0f, 0.0f), GetParam().mode);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    Frames(1);
    // The second step must add nothing: a force lasts for one step and is then cleared, even in
    // the modes that work over time.
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force and Acceleration act over the step and Impulse and VelocityChange at once; Force and
// Impulse divide by mass. With 10 units on mass 2 that gives 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2.0f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, DynamicBodyFallsAndIsWrittenBackToItsTransform) {
    GameObject* ball = Make("Ball", Vector3(0.0f, 100.0f, 0.0f));
    ball->AddComponent<SphereCollider>();
    Rigidbody* body = AddBody(ball, false);
    // One second of falling gives a speed of 9.81 and a drop of about 5, from 100 to roughly 95.
    Frames(50);
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-2f);
    EXPECT_LT(ball->transform().position().y, 96.0f);

    // Moved by its transform, it goes on from there.
    ball->transform().SetPosition(Vector3(10.0f, 50.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(ball->transform().position().x, 10.0f, 1e-4f);
    // The move keeps the fall speed, so the ball drops about 0.2 within this step; the tolerance
    // of 0.5 leaves room for that.
    EXPECT_NEAR(ball->transform().position().y, 50.0f, 0.5f);

    body->useGravity = false;
    body->SetVelocity(Vector3(0.0f));
    Frames(10);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, CollisionEnterCarriesContactsFromEachSide) {
    // The ground is created and recorded before the ball, and its line comes first in the expected
    // log.
    Record(&Ground()->gameObject());
    GameObject* ball = Make("Ball", Vector3(0.0f, 1.0f, 0.0f));
    ball->AddComponent<SphereCollider>();
    AddBody(ball, false);
    ReportRecorder* ballRecorder = Record(ball);
    ReportRecorder* groundRecorder = world.Find("Ground")->GetComponent<ReportRecorder>();

    std::vector<std::string> all;
    // The ball drops half a unit in about a third of a second and rests for the remainder of the
    // 60 frames, so a report repeated while resting would appear in the log.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (const std::string& line : Take()) {
            all.push_back(line);
        }
    }
    // One contact start, reported to both sides once, however long the ball rests.
    EXPECT_EQ(all, (std::vector<std::string>{"Ground: hit Ball", "Ball: hit Ground"}));
    ASSERT_FALSE(ballRecorder->lastContacts.empty());
    const ContactPoint& contact = ballRecorder->lastContacts[0];
    // The normal points towards the side that receives the report: up for the ball, down for the
    // ground.
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    EXPECT_EQ(contact.thisCollider, ball->GetComponent<Collider>());
    // The relative velocity is the other side's minus the receiver's own, so a ball falling onto
    // still ground sees a positive y, here about 3.
    EXPECT_GT(ballRecorder->lastCollision.relativeVelocity.y, 1.0f);
    // This field names the other side's body; the ground has none, while the ground's own report
    // carries the ball's.
    EXPECT_EQ(ballRecorder->lastCollision.rigidbody, nullptr);
    ASSERT_FALSE(groundRecorder->lastContacts.empty());
    EXPECT_NEAR(groundRecorder->lastContacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(groundRecorder->lastCollision.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, BodiesFallThroughLayersThatDoNotCollide) {
    ProjectSettings::Get().SetLayersCollide(0, 4, false);
    Ground();
    GameObject* ball = Make("Ball", Vector3(0.0f, 1.0f, 0.0f));
    ball->SetLayer(4);
    ball->AddComponent<SphereCollider>();
    AddBody(ball, false);
    Frames(50);
    // A free fall of one second takes the ball from 1 to about -4, far below the ground's
    // underside at y = -1.
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
    GameObject* crate = Make("Crate", Vector3(0.0f));
    auto* box = crate->AddComponent<BoxCollider>();
    box->center = Vector3(0.0f, 1.0f, 0.0f);
    Rigidbody* body = AddBody(crate, false);
    body->useGravity = false;
    Frames(1);
    // Until it is set, the centre of mass comes from the colliders, here one box centred at y = 1.
    EXPECT_NEAR(body->centerOfMass().y, 1.0f, 1e-5f);

    body->SetCenterOfMass(Vector3(0.0f, -1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(body->centerOfMass(), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_NEAR(body->worldCenterOfMass().y, -1.0f, 1e-4f);
    // The body did not jump when its centre moved.
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    Ground();
    GameObject* pusher = Make("Pusher", Vector3(-2.0f, 0.5f, 0.0f));
    pusher->AddComponent<BoxCollider>();
    AddBody(pusher, true);
    GameObject* crate = Make("Crate", Vector3(0.0f, 0.5f, 0.0f));
    crate->AddComponent<BoxCollider>();
    AddBody(crate, false);
    // The pusher's front face starts 1 unit from the crate and travels 50 * 0.05 = 2.5 units, so
    // contact comes well before the end. Moving in small steps lets the kinematic body push the
    // crate and not jump past it.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate(Vector3(0.05f, 0.0f, 0.0f), true);
        Frames(1);
    }
    EXPECT_GT(crate->transform().position().x, 0.4f);
}

}  // namespace
}  // namespace sky::test
