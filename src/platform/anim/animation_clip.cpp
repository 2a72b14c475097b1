#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace sky {

Vector3 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return Vector3{0.0f};
    }
    // Not above the first key, NaN included, reads the first key: the search below then
    // always finds a key after the time.
    if (!(time > keys.front().time)) {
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
    // No time can be told from a NaN, nor a place in a loop from an infinite time.
    if (!(length > 0.0f) || std::isnan(elapsed) || (loop && !std::isfinite(elapsed))) {
        return 0.0f;
    }
    if (!loop) {
        return std::clamp(elapsed, 0.0f, length);
    }
    const float wrapped = std::fmod(elapsed, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

}  // namespace sky
