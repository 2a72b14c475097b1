#include "platform/tween/punch.h"

#include <algorithm>
#include <cmath>

namespace sky {

float PunchShare(float t, int vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) {
        return 0.0f;
    }
    const int oscillations = std::max(vibrato, 1);
    const float rebound = std::clamp(elasticity, 0.0f, 1.0f);
    // Each oscillation is two half-sine swings: the push (even) and the rebound (odd).
    const int swings = 2 * oscillations;
    const float position = t * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(position), swings - 1);
    const float within = position - static_cast<float>(swing);
    // The amplitude falls linearly from 1 at the first push toward 0 at the end.
    const float amplitude = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
    const float wave = std::sin(within * 3.14159265358979f);
    return swing % 2 == 0 ? amplitude * wave : -rebound * amplitude * wave;
}

}  // namespace sky
