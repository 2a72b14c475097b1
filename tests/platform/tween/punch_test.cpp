/*
 * Checks PunchShare, which gives the share of a punch's offset applied at a given progress, for
 * several pairs of vibrato and elasticity. The curve is sampled densely instead of being compared
 * with a formula, so the tests pin its shape: exact ends, bounds, number of pushes and shrinking
 * peaks.
 */
#include "platform/tween/punch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sky {
namespace {

struct PunchCase {
    int vibrato;
    float elasticity;
};

// Covers a single push, a halved rebound and, with elasticity 0, no rebound at all.
const std::vector<PunchCase> kCases = {{1, 1.0f}, {5, 1.0f}, {10, 1.0f}, {10, 0.5f}, {4, 0.0f}};

TEST(PunchPath, StartsAndEndsExactlyAtTheStart) {
    for (const PunchCase& c : kCases) {
        EXPECT_EQ(PunchShare(0.0f, c.vibrato, c.elasticity), 0.0f);
        EXPECT_EQ(PunchShare(1.0f, c.vibrato, c.elasticity), 0.0f);
        EXPECT_EQ(PunchShare(1.2f, c.vibrato, c.elasticity), 0.0f);
    }
}

TEST(PunchPath, PushesTowardTheOffsetFirstAndNeverBeyondIt) {
    for (const PunchCase& c : kCases) {
        EXPECT_GT(PunchShare(0.01f, c.vibrato, c.elasticity), 0.0f);
        float highest = 0.0f;
        float lowest = 0.0f;
        for (int i = 0; i <= 10000; ++i) {
            const float share =
                PunchShare(static_cast<float>(i) / 10000.0f, c.vibrato, c.elasticity);
            highest = std::max(highest, share);
            lowest = std::min(lowest, share);
        }
        EXPECT_LE(highest, 1.0f);
        // Samples may fall beside the peak, so the highest one is only required to come close to
        // 1.
        EXPECT_GT(highest, 0.99f) << "the first push reaches the full offset";
        // Rebounds swing past the start by at most elasticity of the offset.
        EXPECT_GE(lowest, -c.elasticity);
        // With elasticity 0 the bound above already forces lowest to 0. With 0.5 it must lie
        // between -0.5 and -0.25.
        if (c.elasticity > 0.0f) {
            EXPECT_LE(lowest, -0.5f * c.elasticity) << "vibrato " << c.vibrato;
        }
    }
}

TEST(PunchPath, OscillatesVibratoTimesWithShrinkingSwings) {
    for (const PunchCase& c : kCases) {
        int pushes = 0;
        // Above the largest possible share of 1, so the first push passes the comparison.
        float previousPeak = 2.0f;
        float peak = 0.0f;
        bool pushing = false;
        for (int i = 1; i < 20000; ++i) {
            const float share =
                PunchShare(static_cast<float>(i) / 20000.0f, c.vibrato, c.elasticity);
            // A push begins where the share rises above 0 and ends where it is back at 0 or below;
            // its peak is compared at that end.
            if (share > 0.0f && !pushing) {
                ++pushes;
                pushing = true;
                peak = 0.0f;
            } else if (share <= 0.0f && pushing) {
                pushing = false;
                EXPECT_LT(peak, previousPeak);
                previousPeak = peak;
            }
            peak = std::max(peak, share);
        }
        // With no elasticity the path touches the start between pushes without crossing it.
        EXPECT_EQ(pushes, c.vibrato) << "elasticity " << c.elasticity;
    }
}

}  // namespace
}  // namespace sky
