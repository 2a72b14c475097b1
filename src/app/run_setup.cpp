#include "app/run_setup.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace sky::app {

std::string PrepareInput(const Options& options, RunInput& input) {
    if (!options.inputFile.empty()) {
        input.script = InputScript::Load(options.inputFile);
    }
    if (!options.recordFile.empty()) {
        if (!input.recorder.Open(options.recordFile)) {
            return "cannot write the recording to '" + options.recordFile + "'";
        }
        input.recording = true;
        if (input.script) {
            input.script->SetObserver(
                [&input](const InputEvent& event) { input.recorder.Write(event); });
        }
    }
    return {};
}

int FinishInput(RunInput& input) {
    input.recorder.Close();
    if (!input.script || input.script->failedEvents() == 0) {
        return kExitDone;
    }
    const int failed = input.script->failedEvents();
    return Stop(std::to_string(failed) + (failed == 1 ? " event" : " events") +
                    " of the input script could not be applied (the first at " +
                    input.script->sourceName() + ":" +
                    std::to_string(input.script->firstFailedLine()) + ")",
                kExitInputFailed);
}

std::optional<long> FrameLimit(const Options& options, float frameTime,
                               const std::optional<InputScript>& script) {
    std::optional<long> limit;
    if (options.frames) {
        limit = *options.frames;
    }
    if (options.seconds) {
        const long bySeconds = static_cast<long>(std::ceil(*options.seconds / frameTime - 1e-9));
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    if (!limit && script) {
        limit = script->lastFrame() + 1;
    }
    return limit;
}

}  // namespace sky::app
