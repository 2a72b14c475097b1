#pragma once
// How the value types a tween can animate are kept in a tween record: every value packs into
// four floats, and the kind says how to interpolate them.
#include <cstdint>

#include "platform/core/types.h"

namespace sky {

enum class TweenValueKind : std::uint8_t {
    Float,          // x only
    Vector3,        // x, y, z
    Vector4,        // colours: r, g, b, a
    Rotation,       // a unit quaternion as x, y, z, w; interpolated the shortest way
    Punch,          // a Vector3 that springs back to its start; the end holds the offset
    PunchRotation,  // a quaternion start punched by Euler degrees held in the end's x, y, z
};

template <class V>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueKind kKind = TweenValueKind::Float;
    static Vector4 Pack(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vector4& packed) { return packed.x; }
};

template <>
struct TweenValueTraits<Vector3> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector3;
    static Vector4 Pack(const Vector3& value) { return {value, 0.0f}; }
    static Vector3 Unpack(const Vector4& packed) { return Vector3(packed); }
};

template <>
struct TweenValueTraits<Vector4> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector4;
    static Vector4 Pack(const Vector4& value) { return value; }
    static Vector4 Unpack(const Vector4& packed) { return packed; }
};

template <>
struct TweenValueTraits<Quaternion> {
    static constexpr TweenValueKind kKind = TweenValueKind::Rotation;
    static Vector4 Pack(const Quaternion& value) { return {value.x, value.y, value.z, value.w}; }
    static Quaternion Unpack(const Vector4& packed) {
        return Quaternion(packed.w, packed.x, packed.y, packed.z);
    }
};

}  // namespace sky
