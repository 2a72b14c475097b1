#pragma once
// Seedable random numbers that repeat exactly across runs, machines and standard libraries:
// a PCG32 stream turned into ranges, points and rotations with plain arithmetic only (no
// standard distributions, no trigonometry), so the same seed and input replay the same game.
#include <cstdint>

#include "platform/core/types.h"

namespace sky {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }

    void InitState(uint32_t seed);

    // Uniform over all 32-bit values.
    [[nodiscard]] uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // Uniform in the closed range between min and max (either order).
    [[nodiscard]] float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    [[nodiscard]] float value();
    // Uniform in the ball / disc of radius 1.
    [[nodiscard]] Vector3 insideUnitSphere();
    [[nodiscard]] Vector2 insideUnitCircle();
    // Uniform direction, length 1.
    [[nodiscard]] Vector3 onUnitSphere();
    // Uniform over all rotations.
    [[nodiscard]] Quaternion rotation();

    // The whole state of the stream (for checksums of a run: two streams with the same state
    // give the same numbers from here on).
    [[nodiscard]] uint64_t state() const { return state_; }

private:
    // Uniform in [-1, 1) on a grid of 2^-23.
    float NextSigned();

    uint64_t state_ = 0;
};

// The game's one shared stream, seeded from the command line; the default seed is 0.
class Random {
public:
    static RandomGenerator& Shared();

    static void InitState(uint32_t seed) { Shared().InitState(seed); }
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    [[nodiscard]] static float Range(float min, float max) { return Shared().Range(min, max); }
    [[nodiscard]] static float value() { return Shared().value(); }
    [[nodiscard]] static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
    [[nodiscard]] static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
    [[nodiscard]] static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
    [[nodiscard]] static Quaternion rotation() { return Shared().rotation(); }
};

}  // namespace sky
