#pragma once
// The skyhook executable: command line, boot, the frame loop driver.
#include <string>
#include <vector>

namespace sky::app {

// Exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitCannotRender = 1;  // no window or OpenGL, or the PNG cannot be saved
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitBadData = 3;

int Run(const std::vector<std::string>& arguments);

}  // namespace sky::app
