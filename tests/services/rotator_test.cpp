/*
 * Steps a small World by hand and compares the orientation a Rotator leaves on its object with the
 * expected turn. The axis flags, their cancelling, the direction of a positive turn and the effect
 * of a zero time scale are checked in turn. Each case uses a new World, so a rotation never
 * carries over to the next.
 */
#include "services/rotator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// q and -q describe the same rotation, hence the absolute value. The dot product is the cosine of
// half the angle between them, so this tolerance accepts a difference of about half a degree.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

struct RotatorCase {
    const char* what;
    bool fx, fy, fz, rx, ry, rz;
    Quaternion turn;  // the expected turn after one second, about the object's own axes
};

TEST(RotatorTest, TurnsAboutItsOwnAxesAndOppositeFlagsCancel) {
    // The last case needs the flags to cancel before turning: X, then Y, then reverse X would
    // leave a tilt, because turns about different axes do not commute.
    const RotatorCase cases[] = {
        {"ForwardY", false, true, false, false, false, false, mathf::AngleAxis(90, kVectorUp)},
        {"ReverseX", false, false, false, true, false, false, mathf::AngleAxis(-90, kVectorRight)},
        {"ForwardZ", false, false, true, false, false, false, mathf::AngleAxis(90, kVectorForward)},
        {"ForwardY and ReverseY", false, true, false, false, true, false, kQuaternionIdentity},
        {"X cancels around a Y turn", true, true, false, true, false, false,
         mathf::AngleAxis(90, kVectorUp)},
    };
    // A rolled object: its own vertical axis is not the world's.
    const Quaternion start = mathf::Euler({0, 0, 90});
    for (const RotatorCase& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* object = world.CreateGameObject("Spinner");
        object->transform().SetRotation(start);
        auto* rotator = object->AddComponent<Rotator>();
        rotator->speed = 90.0f;
        rotator->ForwardX = c.fx;
        rotator->ForwardY = c.fy;
        rotator->ForwardZ = c.fz;
        rotator->ReverseX = c.rx;
        rotator->ReverseY = c.ry;
        rotator->ReverseZ = c.rz;
        // Four steps of 0.25 s at 90 degrees per second make the quarter turn that the cases
        // expect.
        for (int i = 0; i < 4; ++i) {
            world.Step(0.25f);
        }
        // Multiplying the turn on the right applies it in the object's own frame; c.turn * start
        // would turn about the world's axes.
        EXPECT_TRUE(SameRotation(object->transform().rotation(), start * c.turn));
    }
}

TEST(RotatorTest, AQuarterTurnPerSecondAboutItsVerticalTurnsForwardToRight) {
    World world;
    GameObject* object = world.CreateGameObject("Spinner");
    auto* rotator = object->AddComponent<Rotator>();
    rotator->speed = 90.0f;
    rotator->ForwardY = true;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.25f);
    }
    const Vector3 forward = object->transform().forward();
    // This fixes the sign as well as the size: a quarter turn the other way would give x = -1.
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST(RotatorTest, StandsStillWhileTheGameIsPaused) {
    World world;
    GameObject* object = world.CreateGameObject("Spinner");
    auto* rotator = object->AddComponent<Rotator>();
    rotator->speed = 90.0f;
    rotator->ForwardY = true;
    Time::setTimeScale(0.0f);
    world.Step(0.25f);
    // At normal time scale this step would turn the object by 22.5 degrees, far beyond the
    // tolerance.
    EXPECT_TRUE(SameRotation(object->transform().rotation(), kQuaternionIdentity));
}

}  // namespace
}  // namespace sky
