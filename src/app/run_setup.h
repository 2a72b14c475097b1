#pragma once
// What every kind of run shares: the input script to replay, the recorder, and when to stop.
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/input_script.h"
#include "app/options.h"

namespace sky {
class World;
}

namespace sky::app {

struct RunInput {
    std::optional<InputScript> script;
    std::optional<Autopilot> autopilot;
    InputRecorder recorder;
    bool recording = false;
    std::string recordFile;  // where the recording goes, for its messages
};

// Loads the script (DataError when it is bad), makes the autopilot (it stops the run at the end
// when stopsAtEnd) and opens the recording; returns an error text for a recording that cannot
// be written.
std::string PrepareInput(const Options& options, RunInput& input, bool stopsAtEnd = false);

// Closes the recording and gives the run's exit code, the first of these that holds, each said
// in a line on standard error: kExitCannotWrite when the recording could not be written whole,
// kExitInputFailed when some events of the script could not be applied, kExitAutopilotFailed
// when the autopilot gave up, else done.
int FinishInput(RunInput& input);

// After frame `frame` (from 0) has been stepped: with --checksum-every N, every Nth frame adds
// the `checksum` event, which the trace shows at the frame that comes next (N, 2N, ...).
void AfterFrame(const Options& options, long frame, const World& world);

// How many frames a run with a fixed frame time lasts, or none for an open-ended one.
std::optional<long> FrameLimit(const Options& options, float frameTime,
                               const std::optional<InputScript>& script);

}  // namespace sky::app
