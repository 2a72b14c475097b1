#pragma once
// Runs with a fixed frame time: --headless (no window, no GL at all) and --screenshot (the same
// frames, with frame --at-frame drawn offscreen and saved as a PNG, then the run stops).
#include "app/options.h"

namespace sky::app {

int RunFixed(const Options& options);

}  // namespace sky::app
