#pragma once
// The frame clock. The frame loop writes it; components, routines and tweens read it. Nothing
// in the engine reads the wall clock: headless runs advance the real-time clock by the fixed
// frame time, so two runs with the same input are identical.

namespace sky {

struct TimeState {
    float deltaTime = 0.0f;                // scaled frame time; the fixed step inside fixed steps
    float unscaledDeltaTime = 0.0f;        // real duration of the frame
    float fixedDeltaTime = 0.02f;          // length of one fixed step, in game time
    float timeScale = 1.0f;                // game time per real time; 0 stops fixed steps
    float maximumDeltaTime = 1.0f / 3.0f;  // frame time cap, applied before scaling
    double time = 0.0;                     // game time since start (scaled)
    double fixedTime = 0.0;                // game time of the last fixed step
    double unscaledTime = 0.0;             // unscaled time since start
    double realtimeSinceStartup = 0.0;
    long frameCount = 0;  // index of the current frame, from 0
    bool inFixedStep = false;
};

class World;

// Static shortcuts over the clock of the current world (each world has its own), or over the
// process's own clock while there is no world.
class Time {
public:
    static TimeState& State();
    static void Reset() { State() = TimeState{}; }

    static float deltaTime() { return State().deltaTime; }
    static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float fixedDeltaTime() { return State().fixedDeltaTime; }
    static void setFixedDeltaTime(float step);
    static float timeScale() { return State().timeScale; }
    static void setTimeScale(float scale);
    static double time() { return State().time; }
    static double unscaledTime() { return State().unscaledTime; }
    static double realtimeSinceStartup() { return State().realtimeSinceStartup; }
    static long frameCount() { return State().frameCount; }

private:
    friend class World;
    // Makes clock the one the shortcuts read (null: the process's own); returns the one before.
    static TimeState* Use(TimeState* clock);
};

// The frame policy the window honours.
struct Application {
    static int& targetFrameRate();  // -1: as fast as the platform allows
    static int& vSyncCount();       // vertical blanks per frame; 0 is off
};

}  // namespace sky
