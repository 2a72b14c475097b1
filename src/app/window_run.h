#pragma once
// The windowed run: the frame loop (app/window_loop.h) over the window backend of this build.
// Closing the window quits.
#include "app/options.h"

namespace sky::app {

// Throws RenderError when no window can be opened.
int RunWindowed(const Options& options);

}  // namespace sky::app
