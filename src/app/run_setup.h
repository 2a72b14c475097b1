#pragma once
// What every kind of run shares: the input script to replay, the recorder, and when to stop.
#include <optional>
#include <string>

#include "app/input_script.h"
#include "app/options.h"

namespace sky::app {

struct RunInput {
    std::optional<InputScript> script;
    InputRecorder recorder;
    bool recording = false;
};

// Loads the script (DataError when it is bad) and opens the recording; returns an error text
// for a recording that cannot be written.
std::string PrepareInput(const Options& options, RunInput& input);

// Closes the recording and gives the run's exit code: done, or (with a line on standard error)
// kExitInputFailed when some events of the script could not be applied.
int FinishInput(RunInput& input);

// How many frames a run with a fixed frame time lasts, or none for an open-ended one.
std::optional<long> FrameLimit(const Options& options, float frameTime,
                               const std::optional<InputScript>& script);

}  // namespace sky::app
