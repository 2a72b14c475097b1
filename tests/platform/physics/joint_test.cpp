#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/mathf.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/hinge_joint.h"

namespace sky::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A dynamic body on a new object, slowed so that it comes to rest within a few seconds.
    template <class C>
    Rigidbody* MakeBody(const std::string& name, const Vector3& position, C** collider) {
        GameObject* object = Make(name, position);
        *collider = object->AddComponent<C>();
        Rigidbody* body = AddBody(object, false);
        body->drag = 1.0f;
        body->angularDrag = 2.0f;
        return body;
    }
    std::size_t Connected() { return world.System<PhysicsWorld>().connectedJointCount(); }
};

// The degrees by which direction lies below the horizontal.
float DegreesBelowHorizon(const Vector3& direction) {
    return std::asin(-glm::normalize(direction).y) * mathf::kRad2Deg;
}

struct HingeCase {
    const char* name;
    bool useLimits;
    float minAngle;
    float maxAngle;
    float restingAngle;  // where the bob comes to rest
};

class HingeLimits : public JointTest, public ::testing::WithParamInterface<HingeCase> {};

// A bob one unit along +x from a hinge about +z at the origin, held to the world: gravity turns
// it clockwise seen from +z, that is to negative angles.
TEST_P(HingeLimits, HoldTheAngleInDegreesFromTheRestPose) {
    const HingeCase& c = GetParam();
    SphereCollider* ball = nullptr;
    MakeBody("Bob", Vector3(1.0f, 0.0f, 0.0f), &ball)->mass = 1.0f;
    ball->radius = 0.1f;
    auto* hinge = ball->gameObject().AddComponent<HingeJoint>();
    hinge->anchor = Vector3(-1.0f, 0.0f, 0.0f);
    hinge->axis = Vector3(0.0f, 0.0f, 2.0f);
    hinge->useLimits = c.useLimits;
    hinge->minAngle = c.minAngle;
    hinge->maxAngle = c.maxAngle;

    float furthest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        Frames(1);
        furthest = std::min(furthest, hinge->angle());
        // On the circle about the anchor, in the plane of the hinge.
        const Vector3 bob = ball->transform().position();
        ASSERT_NEAR(glm::length(bob), 1.0f, 0.02f) << "step " << i;
        ASSERT_NEAR(bob.z, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(hinge->isConnected());
    if (c.useLimits) {
        EXPECT_GT(furthest, c.restingAngle - 4.0f);
    } else {
        EXPECT_LT(furthest, -120.0f);
    }
    // Held at a limit it rests; swinging free it is still settling.
    const float tolerance = c.useLimits ? 2.0f : 6.0f;
    EXPECT_NEAR(hinge->angle(), c.restingAngle, tolerance);
    const Vector3 bob = ball->transform().position();
    EXPECT_NEAR(std::atan2(bob.y, bob.x) * mathf::kRad2Deg, hinge->angle(), 0.5f);
    EXPECT_NEAR(glm::length(hinge->connectedWorldAnchor() - hinge->worldAnchor()), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, HingeLimits,
    ::testing::Values(HingeCase{"Symmetric", true, -30.0f, 30.0f, -30.0f},
                      HingeCase{"Asymmetric", true, -60.0f, 10.0f, -60.0f},
                      HingeCase{"WrittenTheOtherWayRound", true, 10.0f, -60.0f, -60.0f},
                      HingeCase{"FreeSwingsThroughTheBottom", false, 0.0f, 0.0f, -90.0f}),
    [](const ::testing::TestParamInfo<HingeCase>& info) { return std::string(info.param.name); });

struct SwingCase {
    const char* name;
    Vector3 swingAxis;
    float swing1;
    float swing2;
    float droop;  // degrees below the horizon where the rod comes to rest
};

class ConeSwingLimits : public JointTest, public ::testing::WithParamInterface<SwingCase> {};

// A rod along +x hung by its near end from the world: gravity swings it down about z.
TEST_P(ConeSwingLimits, BoundTheSwingAboutEachAxis) {
    const SwingCase& c = GetParam();
    BoxCollider* rod = nullptr;
    MakeBody("Rod", Vector3(0.5f, 0.0f, 0.0f), &rod);
    rod->size = Vector3(1.0f, 0.1f, 0.1f);
    auto* cone = rod->gameObject().AddComponent<ConeTwistJoint>();
    cone->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    cone->axis = Vector3(1.0f, 0.0f, 0.0f);
    cone->swingAxis = c.swingAxis;
    cone->swing1Limit = c.swing1;
    cone->swing2Limit = c.swing2;
    cone->twistLimit = 10.0f;
    Frames(250);
    EXPECT_NEAR(DegreesBelowHorizon(rod->transform().right()), c.droop, 3.0f);
    EXPECT_NEAR(glm::length(cone->connectedWorldAnchor()), 0.0f, 0.02f);
    EXPECT_NEAR(glm::length(cone->worldAnchor()), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ConeSwingLimits,
    ::testing::Values(SwingCase{"AboutTheSwingAxis", Vector3(0.0f, 0.0f, 1.0f), 30.0f, 5.0f, 30.0f},
                      SwingCase{"WiderAboutTheSwingAxis", Vector3(0.0f, 0.0f, 1.0f), 60.0f, 5.0f,
                                60.0f},
                      SwingCase{"AboutTheThirdAxis", Vector3(0.0f, 1.0f, 0.0f), 5.0f, 30.0f, 30.0f},
                      SwingCase{"SwingAxisAlongTheAxisIsReplaced", Vector3(2.0f, 0.0f, 0.0f), 40.0f,
                                40.0f, 40.0f}),
    [](const ::testing::TestParamInfo<SwingCase>& info) { return std::string(info.param.name); });

class ConeTwistLimits : public JointTest, public ::testing::WithParamInterface<float> {};

// A weightless rod along +x, spun about its own length at 2 rad/s (115 degrees in a second).
TEST_P(ConeTwistLimits, StopTheTwistAtTheLimit) {
    const float limit = GetParam();
    BoxCollider* rod = nullptr;
    Rigidbody* body = MakeBody("Rod", Vector3(0.5f, 0.0f, 0.0f), &rod);
    rod->size = Vector3(1.0f, 0.1f, 0.1f);
    body->useGravity = false;
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
    auto* cone = rod->gameObject().AddComponent<ConeTwistJoint>();
    cone->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    cone->twistLimit = limit;
    body->SetAngularVelocity(Vector3(2.0f, 0.0f, 0.0f));
    float furthest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const Vector3 up = rod->transform().up();
        furthest = std::max(furthest, std::atan2(up.z, up.y) * mathf::kRad2Deg);
    }
    EXPECT_NEAR(furthest, limit, 5.0f);
    EXPECT_NEAR(DegreesBelowHorizon(rod->transform().right()), 0.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ConeTwistLimits, ::testing::Values(20.0f, 90.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Twist" + std::to_string(static_cast<int>(info.param));
                         });

// A bob hanging one unit below a kinematic anchor body it is joined to.
struct HangingBob {
    World* world = nullptr;
    GameObject* anchor = nullptr;
    Rigidbody* anchorBody = nullptr;
    GameObject* bob = nullptr;
    Rigidbody* bobBody = nullptr;
    ConeTwistJoint* joint = nullptr;
};

class JointLifecycle : public JointTest {
protected:
    JointLifecycle() {
        rig.world = &world;
        rig.anchor = Make("Anchor", Vector3(0.0f, 5.0f, 0.0f));
        rig.anchor->AddComponent<BoxCollider>()->size = Vector3(0.5f);
        rig.anchorBody = AddBody(rig.anchor, true);
        SphereCollider* ball = nullptr;
        rig.bobBody = MakeBody("Bob", Vector3(0.0f, 4.0f, 0.0f), &ball);
        ball->radius = 0.2f;
        rig.bob = &ball->gameObject();
        rig.joint = rig.bob->AddComponent<ConeTwistJoint>();
        rig.joint->connectedBody = rig.anchorBody;
        rig.joint->anchor = Vector3(0.0f, 1.0f, 0.0f);
        rig.joint->axis = Vector3(0.0f, 1.0f, 0.0f);
    }
    float BobHeight() const { return rig.bob->transform().position().y; }

    HangingBob rig;
};

TEST_F(JointLifecycle, HoldsTheBodyUnderItsAnchor) {
    Frames(50);
    EXPECT_TRUE(rig.joint->isConnected());
    EXPECT_EQ(Connected(), 1u);
    EXPECT_NEAR(BobHeight(), 4.0f, 0.02f);
    // The anchor moved by its transform carries the bob along.
    for (int i = 0; i < 50; ++i) {
        rig.anchor->transform().Translate(Vector3(0.02f, 0.0f, 0.0f), true);
        Frames(1);
    }
    Frames(250);
    EXPECT_NEAR(rig.bob->transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(BobHeight(), 4.0f, 0.05f);
}

struct BreakCase {
    const char* name;
    void (*cut)(HangingBob&);
    void (*mend)(HangingBob&);  // null: cannot be undone
};

class JointBreaks : public JointLifecycle, public ::testing::WithParamInterface<BreakCase> {};

// When the connection goes, the bob falls: no constraint is left behind to a body Bullet no
// longer has (the sanitizer build checks that nothing touches a freed body).
TEST_P(JointBreaks, LetTheBodyFallAndMendWhereTheyCan) {
    Frames(10);
    ASSERT_TRUE(rig.joint->isConnected());
    GetParam().cut(rig);
    Frames(25);
    EXPECT_EQ(Connected(), 0u);
    EXPECT_LT(BobHeight(), 3.2f);
    if (GetParam().mend == nullptr) {
        return;
    }
    // Back again, the joint pulls the bob back to the rest pose it first took.
    GetParam().mend(rig);
    Frames(150);
    EXPECT_TRUE(rig.joint->isConnected());
    EXPECT_NEAR(BobHeight(), 4.0f, 0.05f);
    EXPECT_NEAR(glm::length(rig.joint->connectedWorldAnchor() - rig.joint->worldAnchor()), 0.0f,
                0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, JointBreaks,
    ::testing::Values(
        BreakCase{"ConnectedObjectDestroyed",
                  [](HangingBob& r) { r.world->DestroyImmediate(r.anchor); }, nullptr},
        BreakCase{"ConnectedObjectDestroyedAtTheEndOfTheFrame",
                  [](HangingBob& r) {
                      r.world->Destroy(r.anchor);
                      r.world->Step(0.0f);
                  },
                  nullptr},
        BreakCase{"ConnectedRigidbodyDestroyed",
                  [](HangingBob& r) { r.world->DestroyImmediate(r.anchorBody); }, nullptr},
        BreakCase{"ConnectedObjectDeactivated", [](HangingBob& r) { r.anchor->SetActive(false); },
                  [](HangingBob& r) { r.anchor->SetActive(true); }},
        BreakCase{"JointDisabled", [](HangingBob& r) { r.joint->SetEnabled(false); },
                  [](HangingBob& r) { r.joint->SetEnabled(true); }},
        BreakCase{"JointDestroyed", [](HangingBob& r) { r.world->DestroyImmediate(r.joint); },
                  nullptr}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST_F(JointLifecycle, ClearingTheConnectedBodyJoinsTheWorldWhereTheBodyIs) {
    Frames(10);
    rig.joint->connectedBody = nullptr;
    Frames(1);
    EXPECT_TRUE(rig.joint->isConnected());
    rig.anchor->transform().SetPosition(Vector3(3.0f, 5.0f, 0.0f));
    Frames(50);
    EXPECT_NEAR(glm::length(rig.bob->transform().position() - Vector3(0.0f, 4.0f, 0.0f)), 0.0f,
                0.02f);
    EXPECT_NEAR(glm::length(rig.joint->connectedWorldAnchor() - Vector3(0.0f, 5.0f, 0.0f)), 0.0f,
                1e-4f);
}

TEST_F(JointLifecycle, DestroyingTheJoinedBodyItselfLeavesNothingBehind) {
    Frames(10);
    world.DestroyImmediate(rig.bob);
    Frames(5);
    EXPECT_EQ(Connected(), 0u);
    // The anchor may still be switched and rebuilt without its old partner.
    rig.anchorBody->SetIsKinematic(false);
    Frames(5);
    EXPECT_LT(rig.anchor->transform().position().y, 5.0f);
}

TEST_F(JointLifecycle, ABodyRebuiltOnAKinematicSwitchKeepsItsJoint) {
    rig.bobBody->SetIsKinematic(true);
    Frames(10);
    EXPECT_TRUE(rig.joint->isConnected());
    rig.bobBody->SetIsKinematic(false);
    rig.anchorBody->SetIsKinematic(false);
    rig.anchorBody->useGravity = false;
    Frames(25);
    EXPECT_TRUE(rig.joint->isConnected());
    // Both dynamic now: the bob's weight drags the weightless anchor down with it.
    EXPECT_LT(rig.anchor->transform().position().y, 4.85f);
    EXPECT_NEAR(rig.anchor->transform().position().y - BobHeight(), 1.0f, 0.05f);
}

TEST_F(JointLifecycle, JoinsNothingWithoutTwoBodies) {
    // A connected body that is the joint's own joins nothing.
    rig.joint->connectedBody = rig.bobBody;
    Frames(10);
    EXPECT_FALSE(rig.joint->isConnected());
    EXPECT_LT(BobHeight(), 3.9f);
    EXPECT_EQ(rig.joint->connectedWorldAnchor(), rig.joint->worldAnchor());

    // Nor does a joint on an object without a body.
    auto* loose = Make("Loose", Vector3(0.0f))->AddComponent<HingeJoint>();
    loose->connectedBody = rig.anchorBody;
    Frames(2);
    EXPECT_FALSE(loose->isConnected());
    EXPECT_EQ(loose->angle(), 0.0f);

    // Giving the bob's joint the anchor again joins them where they are now.
    rig.joint->connectedBody = rig.anchorBody;
    Frames(1);
    EXPECT_TRUE(rig.joint->isConnected());
    const float joinedAt = BobHeight();
    Frames(50);
    EXPECT_NEAR(BobHeight(), joinedAt, 0.05f);
}

struct CollisionCase {
    const char* name;
    bool enableCollision;
    bool hit;
};

class JoinedCollisions : public JointTest, public ::testing::WithParamInterface<CollisionCase> {};

// Two weightless boxes that overlap by half, joined: a ragdoll's limbs overlap at the joints.
TEST_P(JoinedCollisions, AreOffUnlessEnabled) {
    BoxCollider* first = nullptr;
    BoxCollider* second = nullptr;
    Rigidbody* firstBody = MakeBody("First", Vector3(0.0f), &first);
    MakeBody("Second", Vector3(0.5f, 0.0f, 0.0f), &second)->useGravity = false;
    firstBody->useGravity = false;
    Record(&first->gameObject());
    auto* hinge = second->gameObject().AddComponent<HingeJoint>();
    hinge->connectedBody = firstBody;
    hinge->enableCollision = GetParam().enableCollision;
    Frames(20);
    const bool hit = !Take().empty();
    EXPECT_EQ(hit, GetParam().hit);
    if (!GetParam().hit) {
        EXPECT_NEAR(second->transform().position().x, 0.5f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, JoinedCollisions,
                         ::testing::Values(CollisionCase{"ByDefault", false, false},
                                           CollisionCase{"WhenEnabled", true, true}),
                         [](const ::testing::TestParamInfo<CollisionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sky::test
