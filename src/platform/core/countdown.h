#pragma once
// Timers kept in float seconds: a countdown that fires when it runs out, a count-up that fires
// when it reaches its limit. Float frame times do not add up to round figures: twelve frames of
// 1/60 s leave +1.1e-8 of a 0.2 s countdown, and 150 steps of 0.02 s fall 2e-6 short of 3 s, so
// a plain `<= 0` or `>=` test fires one frame (or step) late. Every such timer compares through
// these, with a tolerance far below any frame, so it fires in the frame its time is due.
namespace sky {

// 0.1 ms: well above the rounding of the seconds these timers count (millionths of a second),
// well below a frame (16.7 ms at 60 frames a second).
inline constexpr float kTimerTolerance = 1e-4f;

// A countdown with `remaining` seconds left has run out.
constexpr bool CountdownDone(float remaining) {
    return remaining <= kTimerTolerance;
}

// A count-up at `elapsed` seconds has reached `limit`.
constexpr bool CountUpDone(double elapsed, double limit) {
    return elapsed + kTimerTolerance >= limit;
}

}  // namespace sky
