#pragma once
// The skyhook executable: command line, boot, the frame loop driver.
#include <string>
#include <vector>

namespace sky::app {

// Exit codes.
inline constexpr int kExitDone = 0;
// No window or OpenGL, the PNG cannot be saved, or the assets cannot be found.
inline constexpr int kExitCannotRender = 1;
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitBadData = 3;
// The input script ran to its end, but some of its events could not be applied.
inline constexpr int kExitInputFailed = 4;

int Run(const std::vector<std::string>& arguments);

// Prints "skyhook: message" to standard error as valid text (file names need not be UTF-8),
// with the usage line after a bad command line, and returns the exit code.
int Stop(const std::string& message, int exitCode);

}  // namespace sky::app
