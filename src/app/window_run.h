#pragma once
// The windowed run: a real-time frame loop in an SDL window, honouring the frame policy
// (Application::targetFrameRate and vSyncCount), with the mouse as the pointer, Esc or P to
// pause, F1 for the inspector, and controller rumble for haptics. Closing the window quits.
#include "app/options.h"

namespace sky::app {

// Throws RenderError when no window can be opened.
int RunWindowed(const Options& options);

}  // namespace sky::app
