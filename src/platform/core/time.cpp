/*
 * Selects the clock that the Time shortcuts act on, and refuses bad steps and scales before they
 * reach it. Without a clock set through Use, State falls back on one owned by the process.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/trace.h"

namespace sky {

namespace {

TimeState*& CurrentClock() {
    static TimeState* clock = nullptr;
    return clock;
}

}  // namespace

TimeState& Time::State() {
    static TimeState processClock;
    TimeState* clock = CurrentClock();
    return clock != nullptr ? *clock : processClock;
}

// Passing the returned pointer back to Use restores the earlier clock.
TimeState* Time::Use(TimeState* clock) {
    TimeState* previous = CurrentClock();
    CurrentClock() = clock;
    return previous;
}

void Time::setFixedDeltaTime(float step) {
    // A zero or negative step would make the accumulator loop forever.
    if (!(step > 0.0f) || !std::isfinite(step)) {
        throw OutOfRangeError("fixedDeltaTime");
    }
    State().fixedDeltaTime = step;
}

void Time::setTimeScale(float scale) {
    // The negated test also refuses NaN, for which every comparison is false; zero passes.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        throw OutOfRangeError("timeScale");
    }
    TimeState& state = State();
    if (state.timeScale == scale) {
        return;
    }
    state.timeScale = scale;
    if (Trace::On()) {
        Trace::Emit("time_scale", {{"value", scale}});
    }
}

int& Application::targetFrameRate() {
    static int rate = -1;
    return rate;
}

int& Application::vSyncCount() {
    static int count = 1;
    return count;
}

}  // namespace sky
