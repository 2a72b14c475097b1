#pragma once
// Scalar helpers with the behaviour game code expects: angles in degrees, wrapping that never
// returns negative values, interpolation that clamps unless it says otherwise.
#include <limits>

namespace sky::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Tolerance for comparing floats and for treating a length as zero.
inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

[[nodiscard]] float Clamp(float value, float min, float max);
[[nodiscard]] int Clamp(int value, int min, int max);
[[nodiscard]] float Clamp01(float value);

// t is clamped to 0..1.
[[nodiscard]] float Lerp(float a, float b, float t);
[[nodiscard]] float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
[[nodiscard]] float InverseLerp(float a, float b, float value);

// Steps current toward target by at most maxDelta, never past it. A negative maxDelta moves
// away from the target.
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, for angles in degrees, going the short way round.
[[nodiscard]] float MoveTowardsAngle(float current, float target, float maxDelta);
// The shortest difference from current to target in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);

// Wraps t into [0, length), negative values included. A length of zero or less gives 0.
[[nodiscard]] float Repeat(float t, float length);
// Goes 0..length..0 as t grows, with period 2 * length. A length of zero or less gives 0.
[[nodiscard]] float PingPong(float t, float length);

// Equal within kEpsilon, scaled up by the magnitude of the larger operand.
[[nodiscard]] bool Approximately(float a, float b);
// Hermite ease between from and to; t is clamped to 0..1.
[[nodiscard]] float SmoothStep(float from, float to, float t);

// Critically damped spring toward target. velocity is the spring state the caller keeps
// between calls; smoothTime is roughly the time to reach the target; maxSpeed limits how far
// the spring may be stretched (maxSpeed * smoothTime). The result never passes the target.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime, float maxSpeed = kInfinity);

}  // namespace sky::mathf
