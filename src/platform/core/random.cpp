#include "platform/core/random.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
// PCG32 stream selector; must be odd. One fixed stream: the seed alone picks the sequence.
constexpr uint64_t kIncrement = 1442695040888963407ull;

}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
    state_ = 0;
    (void)NextUInt();
    state_ += seed;
    (void)NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span is computed in 64 bits so that the full int range does not overflow.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the low 2^32 mod span draws keeps every value equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = NextUInt();
    while (draw < threshold) {
        draw = NextUInt();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float RandomGenerator::Range(float min, float max) {
    const float result = min + (max - min) * value();
    // Rounding in the blend can step one ulp outside the range.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1; the double division rounds exactly.
    const uint32_t bits = NextUInt() >> 8u;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float RandomGenerator::NextSigned() {
    return static_cast<float>(NextUInt() >> 8u) * (1.0f / 8388608.0f) - 1.0f;
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        const Vector3 point{NextSigned(), NextSigned(), NextSigned()};
        if (glm::dot(point, point) <= 1.0f) {
            return point;
        }
    }
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        const Vector2 point{NextSigned(), NextSigned()};
        if (glm::dot(point, point) <= 1.0f) {
            return point;
        }
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        const Vector3 point{NextSigned(), NextSigned(), NextSigned()};
        const float squared = glm::dot(point, point);
        // Points near the centre have too little precision left to give a fair direction.
        if (squared <= 1.0f && squared > 1e-4f) {
            return point / std::sqrt(squared);
        }
    }
}

Quaternion RandomGenerator::rotation() {
    // A uniform point on the unit 4-sphere is a uniform rotation.
    for (;;) {
        const Quaternion q{NextSigned(), NextSigned(), NextSigned(), NextSigned()};
        const float squared = glm::dot(q, q);
        if (squared <= 1.0f && squared > 1e-4f) {
            return q / std::sqrt(squared);
        }
    }
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared;
    return shared;
}

}  // namespace sky
