#pragma once
// AnimationClip: keyframed local transform values of objects below an animator, named by
// their path from the animator's object. Values between keys are linear; before the first key
// a curve holds its first value, after the last its last value. Rotation keys are Euler angles
// in degrees interpolated axis by axis, so keys 0 and 360 make a full turn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace sky {

enum class AnimatedProperty : std::uint8_t { LocalPosition, LocalRotation, LocalScale };

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    Vector3 value{0.0f};
};

struct AnimationCurve {
    std::uint32_t channel = 0;   // index into the controller's channel table
    std::vector<Keyframe> keys;  // at least one, times strictly increasing

    [[nodiscard]] Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; the last key's time unless the file gives one
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // The clip time after playing for `elapsed` seconds: wrapped for a loop, held at the end
    // otherwise.
    [[nodiscard]] float LocalTime(float elapsed) const;
};

}  // namespace sky
