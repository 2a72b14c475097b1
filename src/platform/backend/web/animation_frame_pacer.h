#pragma once
// Paces the browser's animation frames to the game's frame rate. A phone's screen refreshes at
// 90 or 120 Hz, and the game steers by the frame, so the frames in between are skipped: a frame
// is due once its deadline is at most a quarter period away (the browser's callbacks jitter
// around the refresh), deadlines advance by whole periods so the average rate holds, and after
// a stall (a hidden tab) pacing starts afresh instead of racing to catch up.
namespace sky {

class AnimationFramePacer {
public:
    // True when the frame at nowMs (milliseconds) should run at targetFrameRate; a rate of 0 or
    // less runs every animation frame.
    bool Due(double nowMs, int targetFrameRate);

private:
    double nextDeadlineMs_ = -1.0;  // negative until the first frame
};

}  // namespace sky
