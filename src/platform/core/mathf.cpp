/*
 * Computes clamping, interpolation, angle wrapping and smoothing on plain numbers, keeping no
 * state between calls. Repeat does the wrapping for DeltaAngle and PingPong, and DeltaAngle gives
 * MoveTowardsAngle its direction. SmoothDamp alone carries something over from call to call: the
 * velocity its caller stores.
 */
#include "platform/core/mathf.h"

#include <algorithm>
#include <cmath>

namespace sky::mathf {

float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Guards only the division by zero. A reversed range works: a = 10, b = 0, value = 2.5 gives
    // -7.5 / -10 = 0.75.
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    const float difference = target - current;
    if (std::fabs(difference) <= maxDelta) {
        return target;
    }
    return difference > 0.0f ? current + maxDelta : current - maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // The result is not wrapped: from 350 toward 10 the delta is 20, so a maxDelta of 15 gives
    // 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Repeat(float t, float length) {
    // A zero length would divide by zero and spread NaN through whatever uses the result.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // Floor, unlike truncation, also lifts negatives into range: t = -30 with length 360 gives -30
    // + 360 = 330.
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length; the range is half open.
    if (wrapped >= length || wrapped < 0.0f) {
        return 0.0f;
    }
    return wrapped;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float wrapped = Repeat(t, length * 2.0f);
    // For length 3 and t = 4, wrapped is 4 and the result 3 - 1 = 2, on the way back down.
    return length - std::fabs(wrapped - length);
}

bool Approximately(float a, float b) {
    // The floor of 1 keeps the tolerance at 1e-5 near zero, where a purely relative one would
    // vanish; at 1000 it grows to 0.01.
    const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= kEpsilon * scale;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial stand-in for exp(-x), close enough for frame-sized steps.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // With a speed limit the spring pulls toward a nearer anchor instead of the real target.
    const float anchor = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = anchor + (change + temp) * e;
    // A positive product means the result lies beyond the target as seen from current, such as 0
    // toward 10 reaching 10.2. Velocity is cleared too, or the next call would start with leftover
    // speed.
    if ((target - current) * (result - target) > 0.0f) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace sky::mathf
