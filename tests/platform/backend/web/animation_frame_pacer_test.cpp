/*
 * Feeds made-up animation frame timestamps, in milliseconds, to the pacer and checks which ones it
 * lets run. Due remembers earlier calls, so each run of timestamps gets its own pacer and goes
 * forward in time.
 */
#include "platform/backend/web/animation_frame_pacer.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

// How many of `callbacks` animation frames, `refreshHz` apart, run at 60 frames a second.
int FramesRun(double refreshHz, int callbacks, double jitterMs = 0.0) {
    AnimationFramePacer pacer;
    int run = 0;
    for (int i = 0; i < callbacks; ++i) {
        // Alternates early and late: at 60 Hz with 2 ms, the gaps are about 12.7 and 20.7 ms in
        // turn. A pacer that insisted on a full 16.7 ms since the last frame would drop the short
        // ones.
        const double jitter = (i % 2 == 0 ? 1.0 : -1.0) * jitterMs;
        run += pacer.Due(1000.0 + i * 1000.0 / refreshHz + jitter, 60) ? 1 : 0;
    }
    return run;
}

TEST(AnimationFramePacer, ScreensFasterThanSixtyHertzRunSixtyFramesASecond) {
    struct Case {
        const char* screen;
        double refreshHz;
        double jitterMs;
        int expected;  // of one second of callbacks
    };
    for (const Case& c :
         {Case{"60 Hz", 60.0, 0.0, 60}, Case{"60 Hz, jittering 2 ms", 60.0, 2.0, 60},
          Case{"90 Hz", 90.0, 0.0, 60}, Case{"120 Hz", 120.0, 0.0, 60},
          Case{"144 Hz", 144.0, 0.0, 60}, Case{"30 Hz", 30.0, 0.0, 30}}) {
        SCOPED_TRACE(c.screen);
        const int run = FramesRun(c.refreshHz, static_cast<int>(c.refreshHz), c.jitterMs);
        EXPECT_NEAR(run, c.expected, 1);
    }
}

TEST(AnimationFramePacer, AStallStartsAfreshInsteadOfRacingToCatchUp) {
    AnimationFramePacer pacer;
    EXPECT_TRUE(pacer.Due(0.0, 60));
    // A hidden tab: no animation frames for ten seconds.
    EXPECT_TRUE(pacer.Due(10000.0, 60));
    EXPECT_FALSE(pacer.Due(10008.0, 60)) << "the next frame is a period after the stall";
    // One period of 16.67 ms after the stall ends at 10016.67, just before this call.
    EXPECT_TRUE(pacer.Due(10016.7, 60));
}

// A target of zero or less turns pacing off, even for callbacks 1 ms apart.
TEST(AnimationFramePacer, NoTargetRateRunsEveryAnimationFrame) {
    AnimationFramePacer pacer;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pacer.Due(i * 4.0, 0));
        EXPECT_TRUE(pacer.Due(i * 4.0 + 1.0, -1));
    }
}

}  // namespace
}  // namespace sky::test
