/*
 * Checks the vector and quaternion helpers against worked values and against each other, since
 * many results have no single right form. Rotations are compared by their effect on a direction or
 * by a test that ignores the quaternion's sign, and Euler angles by turning them back into a
 * rotation. The Euler cases fix the axis order and signs that later tests rely on when they use
 * Euler for expected results. Zero, parallel and opposite inputs recur throughout, because
 * normalizing or dividing there would give NaN.
 */
#include "platform/core/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/random.h"

namespace sky::mathf {
namespace {

void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// q and -q are the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // fabs drops the sign. Near 1 the cosine is flat, so a tolerance of 1e-5 allows about half a
    // degree.
    EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, tolerance)
        << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
        << ")";
}

// A division by a zero length shows up as NaN or infinity in a component.
bool IsFinite(Quaternion q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

TEST(EulerRotation, AxesFollowTheEngineConventions) {
    struct Case {
        Vector3 degrees;
        Vector3 input;
        Vector3 expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, kVectorForward, kVectorRight, "yaw 90 turns forward to the right"},
        {{90, 0, 0}, kVectorForward, -kVectorUp, "pitch 90 tilts forward downward"},
        {{0, 0, 90}, kVectorRight, kVectorUp, "roll 90 lifts right to up"},
        {{0, -90, 0}, kVectorForward, -kVectorRight, "yaw -90 turns forward to the left"},
        // Z first, then X, then Y: roll right to up, pitch up to forward, yaw forward to right.
        {{90, 90, 90}, kVectorRight, kVectorRight, "roll, pitch, yaw in that order"},
        {{90, 90, 0}, kVectorUp, kVectorRight, "pitch up to forward, then yaw to right"},
    };
    for (const auto& c : cases) {
        ExpectVectorNear(Euler(c.degrees) * c.input, c.expected, 1e-5f, c.what);
    }
    // Three different angles, so that two swapped axes can't cancel out. The product applies its
    // rightmost factor first: z, then x, then y.
    const Vector3 e{30, 40, 50};
    ExpectSameRotation(Euler(e), AngleAxis(e.y, kVectorUp) * AngleAxis(e.x, kVectorRight) *
                                     AngleAxis(e.z, kVectorForward));
}

TEST(EulerRotation, EulerAnglesRoundTripIncludingThePoles) {
    // At a pitch of 90 or -90 (270 is the same), yaw and roll turn about one axis and many angle
    // pairs mean the same rotation. The loop therefore compares rotations and not angles.
    const std::vector<Vector3> cases = {
        {0, 0, 0},    {10, 20, 30},  {-10, -20, -30}, {89.9f, 45, 10}, {90, 30, 0},
        {90, 30, 40}, {-90, 30, 40}, {270, 200, 10},  {180, 0, 0},     {45, 180, 300},
    };
    for (const auto& degrees : cases) {
        const Quaternion q = Euler(degrees);
        const Vector3 angles = EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            // Angles come back in the range from 0 up to but not including 360, so -10 is read as
            // 350.
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
        }
        ExpectSameRotation(Euler(angles), q, 1e-5f);
    }
    // Away from the poles, with pitch within 90 degrees of level, the angles themselves return.
    ExpectVectorNear(EulerAngles(Euler({10, 20, 30})), {10, 20, 30}, 1e-3f);
    ExpectVectorNear(EulerAngles(Euler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(EulerRotation, EulerAnglesRoundTripForRandomRotations) {
    RandomGenerator random(7);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = random.rotation();
        ExpectSameRotation(Euler(EulerAngles(q)), q, 1e-5f);
    }
}

TEST(VectorMath, MoveTowardsStopsAtTheTarget) {
    ExpectVectorNear(MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}, 1e-6f);
    // The target is 5 away and the step is 10. The zero tolerance asks for the target itself, not
    // a point computed close to it.
    ExpectVectorNear(MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), {3, 4, 0}, 0.0f);
    // No distance is left here, so there is no direction to divide out.
    ExpectVectorNear(MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), {1, 1, 1}, 0.0f);
    EXPECT_FLOAT_EQ(Distance(MoveTowards({0, 0, 0}, {3, 4, 0}, 2.0f), {0, 0, 0}), 2.0f);
}

TEST(VectorMath, LengthHelpersHandleZeroAndShortVectors) {
    EXPECT_FLOAT_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    // The length is 5, so the vector is scaled by 0.5.
    ExpectVectorNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0}, 1e-6f);
    // A vector within the limit comes back unchanged, without a rounding error from rescaling.
    ExpectVectorNear(ClampMagnitude({0.3f, 0.4f, 0}, 2.5f), {0.3f, 0.4f, 0}, 0.0f);
    // A negative limit counts as zero; scaling by it would turn the vector around.
    ExpectVectorNear(ClampMagnitude({3, 4, 0}, -1.0f), kVectorZero, 0.0f);
    ExpectVectorNear(Normalized({0, 3, 4}), {0, 0.6f, 0.8f}, 1e-6f);
    ExpectVectorNear(Normalized(kVectorZero), kVectorZero, 0.0f);
    // A vector this short is treated as zero and not blown up to unit length.
    ExpectVectorNear(Normalized({1e-7f, 0, 0}), kVectorZero, 0.0f);
    ExpectVectorNear(Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), {1, 2, 3}, 1e-6f);
    // t is clamped, so 3 gives the end point.
    ExpectVectorNear(Lerp({0, 0, 0}, {2, 4, 6}, 3.0f), {2, 4, 6}, 1e-6f);
}

TEST(VectorMath, ProjectOnPlaneRemovesTheNormalComponent) {
    // The normal need not have unit length: dot product 10 over squared length 25 is 0.4, and 0.4
    // times (0, 5, 0) removes exactly the 2 in y.
    ExpectVectorNear(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}, 1e-6f);
    ExpectVectorNear(ProjectOnPlane({1, 1, 0}, {1, 1, 0}), kVectorZero, 1e-6f);
    // A zero normal defines no plane, so the vector is left as it is.
    ExpectVectorNear(ProjectOnPlane({1, 2, 3}, kVectorZero), {1, 2, 3}, 0.0f);
}

TEST(VectorMath, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float expected;
    };
    // Lengths differ because only direction may count. The last case is 0.001 radians: its cosine
    // is so close to 1 that a float arccosine would miss the 1e-4 tolerance.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 5}, 90.0f},          {{1, 0, 0}, {-2, 0, 0}, 180.0f},
        {{1, 0, 0}, {3, 0, 0}, 0.0f},           {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},           {{0, 0, 0}, {0, 0, 0}, 0.0f},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-4f);
    }
}

TEST(VectorMath, SignedAngleIsNegativeWhenTurningTheOtherWayAboutTheAxis) {
    // The order of the vectors and the direction of the axis each set the sign, so reversing both
    // gives +90 again.
    EXPECT_NEAR(SignedAngle(kVectorForward, kVectorRight, kVectorUp), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(kVectorRight, kVectorForward, kVectorUp), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(kVectorRight, kVectorForward, -kVectorUp), 90.0f, 1e-4f);
}

TEST(LookRotation, PointsForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // The inputs include vectors that are not unit length and ups that are not perpendicular to
    // forward.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}},   {{1, 0, 0}, {0, 1, 0}},  {{1, 1, 0}, {0, 1, 0}},
        {{-3, 2, -1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        const Vector3 forward = glm::normalize(c.forward);
        ExpectVectorNear(q * kVectorForward, forward, 1e-5f);
        // Forward is met exactly and up only as far as it can be. For forward (1, 1, 0) and up (0,
        // 1, 0), the part of up across forward is (-0.5, 0.5, 0), which is then normalized.
        const Vector3 expectedUp = glm::normalize(ProjectOnPlane(c.up, forward));
        ExpectVectorNear(q * kVectorUp, expectedUp, 1e-5f);
    }
    ExpectSameRotation(LookRotation(kVectorRight), Euler({0, 90, 0}));
}

TEST(LookRotation, DegenerateInputStillGivesAValidRotation) {
    ExpectSameRotation(LookRotation(kVectorZero), kQuaternionIdentity);
    // Forward along the up axis leaves nothing of up after projection, so the roll is open. The
    // checks ask only for a unit rotation that points the right way.
    const std::vector<Vector3> parallel = {{0, 1, 0}, {0, -3, 0}};
    for (const auto& forward : parallel) {
        const Quaternion q = LookRotation(forward, kVectorUp);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVectorNear(q * kVectorForward, glm::normalize(forward), 1e-5f);
    }
    const Quaternion zeroUp = LookRotation(kVectorRight, kVectorZero);
    ASSERT_TRUE(IsFinite(zeroUp));
    ExpectVectorNear(zeroUp * kVectorForward, kVectorRight, 1e-5f);
}

TEST(FromToRotation, TurnsOneDirectionOntoAnotherIncludingOpposites) {
    // Opposite directions have a zero cross product and no single turning axis. Any half turn
    // across them will do, so only the direction reached is compared.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-1, 0, 2}}, {{0, 0, 1}, {0, 0, -1}},
        {{1, 0, 0}, {-5, 0, 0}}, {{0, 2, 0}, {0, 2, 0}},
    };
    for (const auto& [from, to] : cases) {
        const Quaternion q = FromToRotation(from, to);
        ASSERT_TRUE(IsFinite(q));
        ExpectVectorNear(q * glm::normalize(from), glm::normalize(to), 1e-5f);
    }
}

TEST(QuaternionMath, SlerpTakesTheShortWayAndClampsT) {
    const Quaternion a = Euler({0, 10, 0});
    const Quaternion b = Euler({0, 100, 0});
    ExpectSameRotation(Slerp(a, b, 0.5f), Euler({0, 55, 0}));
    // -b is the same rotation as b but has a negative dot product with a; blending without
    // flipping the sign would go the long way round.
    ExpectSameRotation(Slerp(a, -b, 0.5f), Euler({0, 55, 0}));
    ExpectSameRotation(Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Slerp(a, b, 2.0f), b);
    // Without clamping, t runs on past the ends: 10 + 2 * 90 = 190, and 10 - 90 = -80 below.
    ExpectSameRotation(SlerpUnclamped(a, b, 2.0f), Euler({0, 190, 0}));
    ExpectSameRotation(SlerpUnclamped(a, b, -1.0f), Euler({0, -80, 0}));
    // 350 degrees apart the short way is 10 degrees.
    ExpectSameRotation(Slerp(Euler({0, 0, 0}), Euler({0, 350, 0}), 0.5f), Euler({0, -5, 0}));
    // With equal ends the angle is zero, and the usual slerp formula would divide by its sine.
    ExpectSameRotation(Slerp(a, a, 0.3f), a);
}

TEST(QuaternionMath, AngleBetweenRotationsIsInDegrees) {
    EXPECT_NEAR(Angle(Euler({0, 10, 0}), Euler({0, 100, 0})), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler({0, 0, 0}), Euler({0, 350, 0})), 10.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler({20, 30, 40}), Euler({20, 30, 40})), 0.0f, 1e-3f);
    // The axis has length √2, and the result is a true half turn only if it is normalized.
    EXPECT_NEAR(Angle(kQuaternionIdentity, AngleAxis(180.0f, {1, 1, 0})), 180.0f, 1e-3f);
}

TEST(QuaternionMath, RotateTowardsTurnsByAtMostTheStepAndNeverPasses) {
    const Quaternion from = Euler({0, 0, 0});
    const Quaternion to = Euler({0, 90, 0});
    ExpectSameRotation(RotateTowards(from, to, 30.0f), Euler({0, 30, 0}));
    // The step of 120 is more than the 90 that remain, so the turn ends at the target.
    ExpectSameRotation(RotateTowards(from, to, 120.0f), to);
    ExpectSameRotation(RotateTowards(to, to, 5.0f), to);
}

TEST(QuaternionMath, AngleAxisAndInverseUndoEachOther) {
    const Quaternion q = AngleAxis(90.0f, {0, 2, 0});
    ExpectVectorNear(q * kVectorForward, kVectorRight, 1e-5f);
    ExpectVectorNear(Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}, 1e-5f);
    // A zero axis can't be normalized and gives no rotation, whatever the angle.
    ExpectSameRotation(AngleAxis(45.0f, kVectorZero), kQuaternionIdentity);
}

TEST(SmoothDamp, VectorStepsMatchTheScalarTableAlongAnyDirection) {
    // One scalar step. Positions and velocities are signed amounts along a direction, which the
    // test multiplies in.
    struct Step {
        float current;
        float velocity;
        float smoothTime;
        float deltaTime;
        float expectedResult;
        float expectedVelocity;
    };
    // Worked by hand (see the scalar table); the target lies 10 along the direction.
    const std::vector<Step> steps = {
        {0.0f, 0.0f, 1.0f, 0.1f, 0.17263f, 3.27579f},
        {0.17263f, 3.27579f, 1.0f, 0.1f, 0.61056f, 5.36540f},
        {0.0f, 0.0f, 0.5f, 1.0f, 8.19625f, 5.77201f},
        {0.0f, 200.0f, 1.0f, 0.1f, 10.0f, 0.0f},
    };
    // Unit vectors, so the table's amounts stay true lengths; the slanted one shows that the axes
    // aren't damped separately.
    const std::vector<Vector3> directions = {{1, 0, 0}, {0.6f, 0, 0.8f}, {0, -1, 0}};
    for (const auto& direction : directions) {
        for (const auto& s : steps) {
            // Both input and output: SmoothDamp replaces it with the velocity after the step.
            Vector3 velocity = direction * s.velocity;
            const Vector3 result = SmoothDamp(direction * s.current, direction * 10.0f, velocity,
                                              s.smoothTime, s.deltaTime);
            ExpectVectorNear(result, direction * s.expectedResult, 1e-4f);
            ExpectVectorNear(velocity, direction * s.expectedVelocity, 1e-4f);
        }
    }
}

TEST(SmoothDamp, VectorNeverPassesTheTargetAndSettlesOnIt) {
    const Vector3 target{4, -2, 7};
    Vector3 current{0, 0, 0};
    // A speed of about 100 with the target about 8 away, so the first steps would overshoot if
    // nothing held them.
    Vector3 velocity{60, -10, 80};
    for (int frame = 0; frame < 300; ++frame) {
        const Vector3 next = SmoothDamp(current, target, velocity, 0.3f, 1.0f / 30.0f);
        // Before the target, the two differences point opposite ways and the product is negative;
        // on it the product is zero. A positive value means the step went past.
        ASSERT_LE(glm::dot(target - current, next - target), 0.0f) << "frame " << frame;
        current = next;
    }
    ExpectVectorNear(current, target, 1e-3f);
}

TEST(SmoothDamp, VectorZeroStepAndSpeedLimit) {
    Vector3 velocity{1, 2, 3};
    // A step of no time must change neither position nor velocity, and must not divide by
    // deltaTime.
    ExpectVectorNear(SmoothDamp({5, 5, 5}, {0, 0, 0}, velocity, 1.0f, 0.0f), {5, 5, 5}, 0.0f);
    ExpectVectorNear(velocity, {1, 2, 3}, 0.0f);

    // The limit stretches the spring no further than maxSpeed * smoothTime.
    Vector3 limited{0, 0, 0};
    Vector3 unlimited{0, 0, 0};
    // With maxSpeed and smoothTime both 1, the offset of 10 is cut to 1. From rest that is the
    // same spring as a target 1 away without a limit, so position and velocity must both agree.
    const Vector3 result = SmoothDamp({0, 0, 0}, {0, 0, 10}, limited, 1.0f, 0.1f, 1.0f);
    const Vector3 reference = SmoothDamp({0, 0, 0}, {0, 0, 1}, unlimited, 1.0f, 0.1f);
    ExpectVectorNear(result, reference, 1e-6f);
    ExpectVectorNear(limited, unlimited, 1e-6f);
}

// The view cone's far vertices lie on a sphere: theta turns toward +x, phi toward +y. The same
// point is forward turned by Euler(-phi, theta, 0), which pins down the Euler order and signs.
TEST(ViewConeGeometry, GridVerticesMatchTheReferencePoints) {
    struct Case {
        int vertex;
        float width;
        float height;
        Vector3 expected;
    };
    const float length = 10.0f;
    const std::vector<Case> cases = {
        {1, 120.0f, 45.0f, {-8.001f, -3.827f, 4.619f}},
        {6, 120.0f, 45.0f, {-3.391f, -1.305f, 9.317f}},
        {16, 120.0f, 45.0f, {8.001f, 3.827f, 4.619f}},
        {14, 180.0f, 45.0f, {9.914f, -1.305f, 0.0f}},
    };
    for (const auto& c : cases) {
        // Vertices count from 1, four to a column: vertex 6 is column 1, row 1.
        const int i = (c.vertex - 1) / 4;
        const int j = (c.vertex - 1) % 4;
        // The factors -3, -1, 1 and 3 split the width into three equal parts. For vertex 6, theta
        // is 120 / 6 * -1 = -20 and phi is 45 / 6 * -1 = -7.5.
        const float theta = c.width / 6.0f * static_cast<float>(-3 + 2 * i);
        const float phi = c.height / 6.0f * static_cast<float>(-3 + 2 * j);
        const Vector3 byFormula{length * std::sin(theta * kDeg2Rad) * std::cos(phi * kDeg2Rad),
                                length * std::sin(phi * kDeg2Rad),
                                length * std::cos(theta * kDeg2Rad) * std::cos(phi * kDeg2Rad)};
        // phi is negated because a positive pitch tilts forward downward, while a positive phi
        // goes up.
        const Vector3 byRotation = Euler({-phi, theta, 0.0f}) * kVectorForward * length;
        ExpectVectorNear(byFormula, c.expected, 1e-3f);
        ExpectVectorNear(byRotation, c.expected, 1e-3f);
    }
}

}  // namespace
}  // namespace sky::mathf
