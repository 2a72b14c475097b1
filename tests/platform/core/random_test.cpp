/*
 * Draws from generators with literal seeds, so the statistical bounds below judge the same numbers
 * each time. The tests pin the raw 32-bit sequence first, then the ranges, points and rotations
 * derived from it, checking both the hard limits and that the draws spread over the space.
 * Generators owned by a test can't affect each other, but the static Random functions share one
 * state, so their test seeds before drawing and leaves seed 0 behind.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace sky {
namespace {

TEST(RandomGenerator, SameSeedGivesTheSameSequence) {
    RandomGenerator a(1234);
    RandomGenerator b(1234);
    RandomGenerator other(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t next = a.NextUInt();
        EXPECT_EQ(next, b.NextUInt());
        // Neighbouring seeds must give unrelated streams, not shifted or similar ones. The bound
        // of 90 leaves room for at most 9 chance matches in 100 draws.
        differences += next != other.NextUInt() ? 1 : 0;
    }
    EXPECT_GT(differences, 90);
    // Both restart from one state, and each line below draws once from each, so they stay in step
    // through the derived kinds of draw.
    a.InitState(1234);
    b.InitState(1234);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
    EXPECT_EQ(a.rotation(), b.rotation());
}

// Pinned outputs: a change here changes every seeded replay of the game.
TEST(RandomGenerator, SequenceIsFixedAcrossBuildsAndMachines) {
    RandomGenerator random(42);
    const std::vector<uint32_t> expected = {3270867926u, 1795671209u, 1924641435u,
                                            1143034755u, 4121910957u, 1757328946u};
    for (const uint32_t value : expected) {
        EXPECT_EQ(random.NextUInt(), value);
    }
}

TEST(RandomGenerator, IntRangeExcludesMaxAndHitsEveryValue) {
    RandomGenerator random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // With five possible values, 2000 draws miss one with a chance of about 0.8 to the power 2000,
    // so a gap here means a wrong range.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomGenerator, IntRangeWithNoRoomReturnsMin) {
    RandomGenerator random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed bounds give min; they are not swapped as in the float overload.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(7, 8), 7);
}

TEST(RandomGenerator, IntRangeSpanningAllIntsDoesNotOverflow) {
    RandomGenerator random(9);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width is 4294967295, which fits an unsigned 32-bit number but not an int.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomGenerator, FloatRangeStaysInsideTheClosedRange) {
    struct Case {
        float min;
        float max;
    };
    // The third case has its bounds reversed and the fourth is a single point.
    const std::vector<Case> cases = {{0.1f, 0.3f}, {-5.0f, 5.0f}, {3.0f, -1.0f}, {2.0f, 2.0f}};
    RandomGenerator random(11);
    for (const auto& c : cases) {
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        // Each starts at the opposite end, so the first draw replaces both.
        float smallest = high;
        float largest = low;
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Draws must come within 1% of each end: below 0.302 - 0.2 = 0.102 for the first case. The
        // extra 1e-6 keeps the strict comparison true when the width is zero.
        EXPECT_LT(smallest, low + (high - low) * 0.01f + 1e-6f);
        EXPECT_GT(largest, high - (high - low) * 0.01f - 1e-6f);
    }
}

TEST(RandomGenerator, ValueIsBetweenZeroAndOneAndCoversTheRange) {
    RandomGenerator random(5);
    double sum = 0.0;
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        const float value = random.value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 is a wide margin.
    EXPECT_NEAR(sum / count, 0.5, 0.02);
}

TEST(RandomGenerator, PointsLieInsideOrOnTheUnitShapes) {
    RandomGenerator random(8);
    Vector3 sphereMean{0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
        const Vector3 inside = random.insideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f);
        sphereMean += inside / 2000.0f;
        ASSERT_LE(glm::length(random.insideUnitCircle()), 1.0f);
        ASSERT_NEAR(glm::length(random.onUnitSphere()), 1.0f, 1e-6f);
        ASSERT_NEAR(glm::length(random.rotation()), 1.0f, 1e-6f);
    }
    EXPECT_LT(glm::length(sphereMean), 0.05f);
}

TEST(Random, SharedInstanceIsReseededByInitState) {
    Random::InitState(77);
    const int first = Random::Range(0, 1000000);
    const float second = Random::value();
    const Vector2 third = Random::insideUnitCircle();
    // The calls repeat in the same order, because each one advances the shared state for the next.
    Random::InitState(77);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::value(), second);
    EXPECT_EQ(Random::insideUnitCircle(), third);
    RandomGenerator own(77);
    EXPECT_EQ(own.Range(0, 1000000), first);
    Random::InitState(0);
}

}  // namespace
}  // namespace sky
