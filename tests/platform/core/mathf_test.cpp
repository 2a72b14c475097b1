/*
 * Checks the scalar math helpers and the SmoothDamp spring, mostly by running tables of inputs and
 * expected results through them. Failure messages in the table loops print the inputs, because one
 * loop covers many rows. The spring tests pass velocity by reference and read it back, since each
 * step both uses and rewrites it.
 */
#include "platform/core/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sky::mathf {
namespace {

struct Case2 {
    float a;
    float b;
    float expected;
};

struct Case3 {
    float a;
    float b;
    float c;
    float expected;
};

// Negative values wrap upwards: -7.5 with length 3 gives -7.5 + 9 = 1.5. The -1e-9 row is the
// delicate one: adding 360 rounds to exactly 360 in a float, which is outside the range and must
// come out as 0.
TEST(Mathf, RepeatWrapsEveryValueIntoTheHalfOpenRange) {
    const std::vector<Case2> cases = {
        {0.0f, 3.0f, 0.0f},     {2.5f, 3.0f, 2.5f},  {3.0f, 3.0f, 0.0f},  {7.0f, 3.0f, 1.0f},
        {-1.0f, 3.0f, 2.0f},    {-3.0f, 3.0f, 0.0f}, {-7.5f, 3.0f, 1.5f}, {370.0f, 360.0f, 10.0f},
        {-1e-9f, 360.0f, 0.0f}, {5.0f, 0.0f, 0.0f},  {5.0f, -2.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const float result = Repeat(c.a, c.b);
        EXPECT_NEAR(result, c.expected, 1e-5f) << "Repeat(" << c.a << ", " << c.b << ")";
        EXPECT_GE(result, 0.0f);
        // A length of zero or less gives 0, so the strict upper bound can hold only for a positive
        // length.
        if (c.b > 0.0f) {
            EXPECT_LT(result, c.b);
        }
    }
}

// The full period is twice the length: with length 2, 3 is on the way down at 4 - 3 = 1, and 5 has
// begun again at 1. A zero length gives 0.
TEST(Mathf, PingPongGoesUpToLengthAndBackDown) {
    const std::vector<Case2> cases = {
        {0.0f, 2.0f, 0.0f},  {1.5f, 2.0f, 1.5f},  {2.0f, 2.0f, 2.0f},
        {3.0f, 2.0f, 1.0f},  {4.0f, 2.0f, 0.0f},  {5.0f, 2.0f, 1.0f},
        {-0.5f, 2.0f, 0.5f}, {-3.0f, 2.0f, 1.0f}, {1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PingPong(c.a, c.b), c.expected, 1e-5f)
            << "PingPong(" << c.a << ", " << c.b << ")";
    }
}

// From 350 to 10 the plain difference is -340, which wraps to 20. An exact half turn comes out as
// +180, and whole extra turns drop out, so 540 gives 180 too.
TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    const std::vector<Case2> cases = {
        {0.0f, 90.0f, 90.0f},    {90.0f, 0.0f, -90.0f},  {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, 540.0f, 180.0f},
        {-720.0f, 45.0f, 45.0f}, {30.0f, 30.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f)
            << "DeltaAngle(" << c.a << ", " << c.b << ")";
    }
}

// The step is cut short at the target: 9 towards 10 by 3 gives 10. A negative step moves away from
// the target, as the last row shows.
TEST(Mathf, MoveTowardsStepsByAtMostMaxDeltaAndNeverPasses) {
    const std::vector<Case3> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f},   {0.0f, -10.0f, 3.0f, -3.0f}, {9.0f, 10.0f, 3.0f, 10.0f},
        {10.0f, 10.0f, 3.0f, 10.0f}, {0.0f, 10.0f, -2.0f, -2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.a, c.b, c.c), c.expected)
            << "MoveTowards(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

// From 350 to 10 only 20 degrees are left through zero, so a step of 5 gives 355 and a step of 30
// lands on 10.
TEST(Mathf, MoveTowardsAngleGoesTheShortWayRound) {
    const std::vector<Case3> cases = {
        {350.0f, 10.0f, 5.0f, 355.0f},
        {10.0f, 350.0f, 5.0f, 5.0f},
        {350.0f, 10.0f, 30.0f, 10.0f},
        {0.0f, 90.0f, 45.0f, 45.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f)
            << "MoveTowardsAngle(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

TEST(Mathf, LerpClampsTButLerpUnclampedExtrapolates) {
    const std::vector<Case2> cases = {
        {-1.0f, 2.0f, 2.0f}, {0.25f, 3.0f, 3.0f}, {2.0f, 6.0f, 14.0f}};
    for (const auto& c : cases) {
        // Here a is t and b the clamped result. With t = 2, Lerp stops at 6 while LerpUnclamped
        // goes on to 2 + 4 * 2 = 10.
        EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, c.a), c.b) << "t = " << c.a;
        EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 6.0f, c.a), 2.0f + 4.0f * c.a) << "t = " << c.a;
    }
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 5.0f), 6.0f);
}

// A range may run downwards: 3 between 6 and 2 is (3 - 6) / (2 - 6) = 0.75. Equal ends give 0
// instead of dividing by zero.
TEST(Mathf, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    const std::vector<Case3> cases = {
        {2.0f, 6.0f, 3.0f, 0.25f}, {2.0f, 6.0f, 10.0f, 1.0f}, {2.0f, 6.0f, 0.0f, 0.0f},
        {6.0f, 2.0f, 3.0f, 0.75f}, {4.0f, 4.0f, 4.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.c), c.expected)
            << "InverseLerp(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

TEST(Mathf, SmoothStepEasesInAndOutBetweenItsEnds) {
    EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    // The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 0.25f), 10.0f + 10.0f * 0.15625f);
    EXPECT_FLOAT_EQ(SmoothStep(10.0f, 20.0f, 2.0f), 20.0f);
}

TEST(Mathf, ClampKeepsValuesInsideTheRange) {
    EXPECT_FLOAT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp(7, 0, 3), 3);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(0.5f), 0.5f);
}

// The tolerance grows with the values, so a difference of 1 passes at a million while 0.001 fails
// at 1. Near zero a small absolute tolerance takes over, or 0 would match nothing but itself.
TEST(Mathf, ApproximatelyToleratesRoundingAtAnyMagnitude) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 1.0f));
    EXPECT_TRUE(Approximately(0.0f, 1e-6f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
}

TEST(Mathf, DegreeConstantsConvertBothWays) {
    EXPECT_FLOAT_EQ(180.0f * kDeg2Rad, 3.14159265f);
    EXPECT_FLOAT_EQ(3.14159265f * kRad2Deg, 180.0f);
}

// Expected values worked out by hand from the spring step:
// w = 2 / T, x = w dt, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3), change = current - target,
// temp = (v + w change) dt, v' = (v - w temp) e, result = target + (change + temp) e.
struct SpringStep {
    float current;
    float target;
    float velocity;
    float smoothTime;
    float deltaTime;
    float expectedResult;
    float expectedVelocity;
};

// The first row by the formula: x = 0.2, e = 0.81895, change = -10 and temp = -2, so the result is
// 10 - 12e = 0.17263 and the velocity 4e = 3.27579. The next two rows each start from the result
// and velocity of the row before.
const std::vector<SpringStep> kSpringSteps = {
    {0.0f, 10.0f, 0.0f, 1.0f, 0.1f, 0.17263f, 3.27579f},
    {0.17263f, 10.0f, 3.27579f, 1.0f, 0.1f, 0.61056f, 5.36540f},
    {0.61056f, 10.0f, 5.36540f, 1.0f, 0.1f, 1.21205f, 6.59096f},
    {0.0f, 10.0f, 0.0f, 0.5f, 1.0f, 8.19625f, 5.77201f},
    {5.0f, -5.0f, -3.0f, 0.3f, 0.02f, 4.86791f, -10.05659f},
    // Smooth time 0 is raised to 0.0001 s: the value all but arrives in one step.
    {0.0f, 10.0f, 0.0f, 0.0f, 0.1f, 9.99999f, 0.21255f},
    // The step would land at 16.55, past the target: it stops there, at rest.
    {0.0f, 10.0f, 200.0f, 1.0f, 0.1f, 10.0f, 0.0f},
};

TEST(SmoothDamp, FloatStepsMatchTheHandComputedTable) {
    for (const auto& s : kSpringSteps) {
        // A copy, because SmoothDamp overwrites the velocity and the table is const.
        float velocity = s.velocity;
        const float result = SmoothDamp(s.current, s.target, velocity, s.smoothTime, s.deltaTime);
        EXPECT_NEAR(result, s.expectedResult, 1e-4f) << "from " << s.current;
        EXPECT_NEAR(velocity, s.expectedVelocity, 1e-4f) << "from " << s.current;
    }
}

TEST(SmoothDamp, FloatNeverPassesTheTarget) {
    const std::vector<SpringStep> starts = {
        {0.0f, 10.0f, 200.0f, 1.0f, 0.1f, 0, 0},
        {0.0f, 10.0f, 30.0f, 0.2f, 0.05f, 0, 0},
        {10.0f, -4.0f, -90.0f, 0.5f, 0.5f, 0, 0},
        {0.0f, 1.0f, 0.0f, 0.1f, 2.0f, 0, 0},
    };
    for (const auto& s : starts) {
        float current = s.current;
        float velocity = s.velocity;
        for (int frame = 0; frame < 200; ++frame) {
            const float next = SmoothDamp(current, s.target, velocity, s.smoothTime, s.deltaTime);
            // The product is positive just when next lies beyond the target on the far side from
            // current. Going from 0 to 10, landing on 16.55 would give 10 * 6.55 and fail; the
            // sign works the same way for a falling value.
            ASSERT_LE((s.target - current) * (next - s.target), 0.0f)
                << "frame " << frame << " from " << s.current;
            current = next;
        }
        EXPECT_NEAR(current, s.target, 1e-3f);
    }
}

// With dt = 0 the formula has e = 1 and temp = 0, so the result is target + change, which is
// current, and the velocity is unchanged.
TEST(SmoothDamp, FloatZeroStepLeavesValueAndVelocityAlone) {
    float velocity = 4.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 1.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(velocity, 4.0f);
}

TEST(SmoothDamp, FloatSpeedLimitPullsAsIfTheTargetWereMaxSpeedTimesSmoothTimeAway) {
    float limited = 0.0f;
    float unlimited = 0.0f;
    // Maximum speed 1 times smooth time 1 limits the pull to a distance of 1, so this step must
    // match one aimed at 1 instead of 10, in velocity as well as position.
    const float result = SmoothDamp(0.0f, 10.0f, limited, 1.0f, 0.1f, 1.0f);
    const float reference = SmoothDamp(0.0f, 1.0f, unlimited, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(result, reference);
    EXPECT_FLOAT_EQ(limited, unlimited);
}

}  // namespace
}  // namespace sky::mathf
