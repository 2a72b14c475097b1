/*
 * Measures time in seconds since construction; BeginFrame stamps the frame's start, from which
 * EndFrame counts its first deadline, so it must come first.
 */
#include "platform/backend/sdl/frame_pacer.h"

#include <SDL.h>

namespace sky {

FramePacer::FramePacer()
    : frequency_(SDL_GetPerformanceFrequency()), origin_(SDL_GetPerformanceCounter()) {}

double FramePacer::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - origin_) /
           static_cast<double>(frequency_);
}

float FramePacer::BeginFrame() {
    const double now = Now();
    const double delta = now - lastFrame_;
    lastFrame_ = now;
    return static_cast<float>(delta);
}

void FramePacer::EndFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) {
        nextDeadline_ = 0.0;
        return;
    }
    const double period = 1.0 / targetFrameRate;
    double now = Now();
    // Zero means no deadline yet; later ones build on the previous deadline, so one late frame
    // shortens the next wait.
    nextDeadline_ = nextDeadline_ == 0.0 ? lastFrame_ + period : nextDeadline_ + period;
    if (now > nextDeadline_ + period) {
        nextDeadline_ = now;
        return;
    }
    // Sleep whole milliseconds while more than one remains, then yield-spin the last bit.
    while (nextDeadline_ - now > 0.0015) {
        // With 5.5 ms left this sleeps 4 ms, keeping a margin for a late wake-up.
        SDL_Delay(static_cast<Uint32>((nextDeadline_ - now - 0.001) * 1000.0));
        now = Now();
    }
    while (Now() < nextDeadline_) {
        SDL_Delay(0);
    }
}

}  // namespace sky
