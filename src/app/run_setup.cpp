/*
 * Sets up and winds down the input side of a run, and works out when it ends. PrepareInput fills a
 * RunInput whose script and autopilot both report their events to one recorder; FinishInput closes
 * that recorder and turns what went wrong into an exit code. AfterFrame and FrameLimit serve the
 * frame loop in between.
 */
#include "app/run_setup.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/state_checksum.h"

namespace sky::app {

std::string PrepareInput(const Options& options, RunInput& input, bool stopsAtEnd) {
    if (!options.inputFile.empty()) {
        input.script = InputScript::Load(options.inputFile);
    }
    if (options.autopilot) {
        input.autopilot.emplace(stopsAtEnd);
    }
    if (!options.recordFile.empty()) {
        if (!input.recorder.Open(options.recordFile)) {
            return "cannot write the recording to '" + options.recordFile + "'";
        }
        input.recording = true;
        input.recordFile = options.recordFile;
        // The callbacks hold a reference to input, so the RunInput must stay where it is for as
        // long as the script or autopilot can report events.
        if (input.script) {
            input.script->SetObserver(
                [&input](const InputEvent& event) { input.recorder.Write(event); });
        }
        if (input.autopilot) {
            input.autopilot->SetListener(
                [&input](const InputEvent& event) { input.recorder.Write(event); });
        }
    }
    return {};
}

int FinishInput(RunInput& input) {
    // Closing comes first because only then is it known whether the whole recording was written.
    const bool recorded = input.recorder.Close();
    int exitCode = kExitDone;
    if (input.script && input.script->failedEvents() != 0) {
        const int failed = input.script->failedEvents();
        exitCode = Stop(std::to_string(failed) + (failed == 1 ? " event" : " events") +
                            " of the input script could not be applied (the first at " +
                            input.script->sourceName() + ":" +
                            std::to_string(input.script->firstFailedLine()) + ")",
                        kExitInputFailed);
    }
    if (exitCode == kExitDone && input.autopilot && !input.autopilot->failure().empty()) {
        exitCode = Stop(input.autopilot->failure(), kExitAutopilotFailed);
    }
    // Checked last so that it overrides an exit code set above.
    if (input.recording && !recorded) {
        exitCode = Stop(
            "cannot write the recording to '" + input.recordFile + "': " + input.recorder.error(),
            kExitCannotWrite);
    }
    return exitCode;
}

void AfterFrame(const Options& options, long frame, const World& world) {
    // Frames count from 0, so with N = 10 the checksum follows frames 9, 19 and so on.
    if (options.checksumEvery && (frame + 1) % *options.checksumEvery == 0) {
        TraceStateChecksum(world);
    }
}

std::optional<long> FrameLimit(const Options& options, float frameTime,
                               const std::optional<InputScript>& script) {
    std::optional<long> limit;
    if (options.frames) {
        limit = *options.frames;
    }
    if (options.seconds) {
        // A part frame counts as a whole one: 0.6 s at 0.25 s is 2.4, so 3 frames. Taking off 1e-9
        // keeps a quotient that rounding left a hair above a whole number from adding a frame.
        const long bySeconds = static_cast<long>(std::ceil(*options.seconds / frameTime - 1e-9));
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    // The script sets the length only when neither option did; a last event on frame 41 gives 42
    // frames.
    if (!limit && script) {
        limit = script->lastFrame() + 1;
    }
    return limit;
}

}  // namespace sky::app
