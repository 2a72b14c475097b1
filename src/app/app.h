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
// The trace, the recording or the screenshot could not be written whole (a full disk).
inline constexpr int kExitCannotWrite = 1;
// The input script ran to its end, but some of its events could not be applied (an operation
// that threw included). It wins over kExitCaughtErrors when both hold.
inline constexpr int kExitInputFailed = 4;
// A headless or screenshot run caught errors in the game's code (each logged, and traced as an
// `error` event) and played on to its end.
inline constexpr int kExitCaughtErrors = 5;
// The autopilot stopped a headless run without winning every level: it lost one three times
// in a row or played it for five minutes. Errors and failed input win over it.
inline constexpr int kExitAutopilotFailed = 6;
// A run stopped by SIGTERM or SIGINT ends with 128 + the signal's number, its files whole.
inline constexpr int kExitSignalBase = 128;

int Run(const std::vector<std::string>& arguments);

// Prints "skyhook: message" to standard error as valid text (file names need not be UTF-8),
// with the usage line after a bad command line, and returns the exit code.
int Stop(const std::string& message, int exitCode);

}  // namespace sky::app
