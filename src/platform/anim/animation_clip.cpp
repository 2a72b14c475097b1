#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace sky {

Vector3 AnimationCurve::Evaluate(float time) const {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float share = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * share;
}

float AnimationClip::LocalTime(float elapsed) const {
    if (length <= 0.0f) {
        return 0.0f;
    }
    if (!loop) {
        return std::clamp(elapsed, 0.0f, length);
    }
    const float wrapped = std::fmod(elapsed, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

}  // namespace sky
