/*
 * Decides for each animation frame whether it runs, moving the stored deadline only when it does.
 */
#include "platform/backend/web/animation_frame_pacer.h"

namespace sky {

bool AnimationFramePacer::Due(double nowMs, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        nextDeadlineMs_ = -1.0;
        return true;
    }
    const double periodMs = 1000.0 / targetFrameRate;
    // At 50 frames a second and a deadline of 100 ms, 94 is skipped and 95 runs.
    if (nextDeadlineMs_ >= 0.0 && nowMs < nextDeadlineMs_ - periodMs / 4.0) {
        return false;
    }
    nextDeadlineMs_ = nextDeadlineMs_ < 0.0 || nowMs > nextDeadlineMs_ + periodMs
                          ? nowMs + periodMs
                          : nextDeadlineMs_ + periodMs;
    return true;
}

}  // namespace sky
