/*
 * Checks a component that swings an object along its flagged axes on a sine of game time. The
 * centre is where the object started, and the swing on an axis is the start minus the reference
 * point. The tests step a world in fixed frames and compare the position with that formula.
 */
#include "services/moving_objects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/time.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

class MovingObjectsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    // Sets the point before the first step and leaves every axis off and the speed at its default.
    MovingObjects& Make(const Vector3& start, const Vector3& reference) {
        GameObject* point = world.CreateGameObject("Point");
        point->transform().SetPosition(reference);
        GameObject* mover = world.CreateGameObject("Mover");
        mover->transform().SetPosition(start);
        auto* moving = mover->AddComponent<MovingObjects>();
        moving->point = &point->transform();
        return *moving;
    }

    World world;
};

TEST_F(MovingObjectsTest, SwingsOnItsAxisBetweenThePointAndItsMirrorWithPeriodTwoPiOverSpeed) {
    MovingObjects& mover = Make({4, 5, 6}, {1, 3, -2});
    mover.Y = true;
    float lowest = 5.0f;
    float highest = 5.0f;
    // Frames reach past one period of pi seconds.
    for (int frame = 1; frame <= 70; ++frame) {
        world.Step(kFrame);
        const double t = Time::time();
        const Vector3 at = mover.transform().position();
        // Start 5 minus point 3 gives a swing of 2, so y runs from 3 to 7 and moves away from the
        // point first. The factor 2 on the time is the default speed.
        ASSERT_NEAR(at.y, 5.0 + 2.0 * std::sin(2.0 * t), 1e-4) << "at " << t;
        EXPECT_FLOAT_EQ(at.x, 4.0f);
        EXPECT_FLOAT_EQ(at.z, 6.0f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    // Frames are 0.1 rad of phase apart, so the nearest one can miss the peak by 0.05 rad, or
    // about 0.0025 in height; the tolerance covers that.
    EXPECT_NEAR(lowest, 3.0f, 0.01f);
    EXPECT_NEAR(highest, 7.0f, 0.01f);
}

TEST_F(MovingObjectsTest, EachFlaggedAxisMirrorsThePointAboutTheStart) {
    struct Case {
        bool x, y, z;
        Vector3 expected;  // a quarter period in, where the sine is 1
    };
    // The mover starts at the origin, so the peak on a flagged axis is the point's coordinate
    // negated.
    const Case cases[] = {
        {true, false, false, {-1, 0, 0}},
        {false, false, true, {0, 0, -3}},
        {true, true, true, {-1, -2, -3}},
        {false, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
        World local;
        GameObject* point = local.CreateGameObject("Point");
        point->transform().SetPosition({1, 2, 3});
        auto* mover = local.CreateGameObject("Mover")->AddComponent<MovingObjects>();
        mover->point = &point->transform();
        mover->X = c.x;
        mover->Y = c.y;
        mover->Z = c.z;
        // speed pi / 2 puts the peak at t = 1 s, four exact frames.
        mover->speed = mathf::kPi / 2.0f;
        for (int i = 0; i < 4; ++i) {
            local.Step(0.25f);
        }
        const Vector3 at = mover->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
    }
}

TEST_F(MovingObjectsTest, WithNoAxisItLeavesTheObjectWhereOthersPutIt) {
    MovingObjects& mover = Make({0, 0, 0}, {0, 3, 0});
    // With no axis flagged the point is not needed, so a step must get by without one.
    mover.point.Reset();
    world.Step(kFrame);
    mover.transform().SetPosition({9, 9, 9});
    world.Step(kFrame);
    EXPECT_EQ(mover.transform().position(), (Vector3{9, 9, 9}));
}

TEST_F(MovingObjectsTest, TheAmplitudeFollowsAMovingPoint) {
    MovingObjects& mover = Make({0, 0, 0}, {2, 0, 0});
    mover.X = true;
    mover.speed = mathf::kPi / 2.0f;
    for (int i = 0; i < 3; ++i) {
        world.Step(0.25f);
    }
    // Moved at 0.75 s, one frame before the peak. A swing fixed at the start would end at -2; one
    // read anew each frame ends at -4.
    mover.point->SetPosition({4, 0, 0});
    world.Step(0.25f);
    EXPECT_NEAR(mover.transform().position().x, -4.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
