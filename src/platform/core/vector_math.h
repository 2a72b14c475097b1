#pragma once
// Vector and rotation helpers in the engine's conventions (see types.h): angles in degrees,
// Euler angles applied Z, then X, then Y, and no NaN out of degenerate input (zero vectors,
// parallel directions).
#include "platform/core/mathf.h"
#include "platform/core/types.h"

namespace sky::mathf {

// Steps current toward target by at most maxDistanceDelta, never past it.
[[nodiscard]] Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
[[nodiscard]] float Distance(Vector3 a, Vector3 b);
// The vector shortened to maxLength if it is longer; a negative maxLength counts as 0.
[[nodiscard]] Vector3 ClampMagnitude(Vector3 vector, float maxLength);
// Unit length, or zero for vectors of length kEpsilon or less.
[[nodiscard]] Vector3 Normalized(Vector3 vector);
// The vector with its component along planeNormal removed; planeNormal need not be unit.
[[nodiscard]] Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
// Unsigned angle in degrees, 0..180; 0 if either vector is zero.
[[nodiscard]] float Angle(Vector3 from, Vector3 to);
// Angle(from, to), negative when from turns to to clockwise seen from the tip of axis.
[[nodiscard]] float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
// t is clamped to 0..1.
[[nodiscard]] Vector3 Lerp(Vector3 a, Vector3 b, float t);

// Critically damped spring toward target; see the float overload in mathf.h. The result
// never passes the target along the line from current to target.
[[nodiscard]] Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity,
                                 float smoothTime, float deltaTime, float maxSpeed = kInfinity);

// Rotation by angleDegrees about axis (right-handed); a zero axis gives the identity.
[[nodiscard]] Quaternion AngleAxis(float angleDegrees, Vector3 axis);
// Z first, then X, then Y: Euler(e) == AngleAxis(e.y, up) * AngleAxis(e.x, right) *
// AngleAxis(e.z, forward). A positive X tilts forward downward.
[[nodiscard]] Quaternion Euler(Vector3 degrees);
// Degrees each in [0, 360) with Euler(EulerAngles(q)) == q. Looking straight up or down, the
// Z angle is 0 and Y carries the whole turn.
[[nodiscard]] Vector3 EulerAngles(Quaternion rotation);
// The shortest rotation taking direction from onto direction to; identity for zero vectors.
[[nodiscard]] Quaternion FromToRotation(Vector3 from, Vector3 to);
// Rotation whose +z is forward and whose +y is as close to up as possible. A zero forward
// gives the identity; with forward parallel to up, the shortest turn from +z to forward.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = kVectorUp);

// Shortest-way interpolation; t is clamped to 0..1.
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);
// Shortest-way interpolation that extrapolates for t outside 0..1.
[[nodiscard]] Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// The angle in degrees of the rotation taking a to b, 0..180.
[[nodiscard]] float Angle(Quaternion a, Quaternion b);
// Turns from toward to by at most maxDegreesDelta, never past it.
[[nodiscard]] Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
[[nodiscard]] Quaternion Inverse(Quaternion rotation);

}  // namespace sky::mathf
