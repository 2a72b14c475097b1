#pragma once
// Runs the skyhook executable for end-to-end tests: without a display (SDL's offscreen driver,
// so screenshots work anywhere), collecting what it prints and its exit code.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::test {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// withErrors: standard error joins the output (off when the output is parsed as a trace).
RunResult RunSkyhook(const std::string& arguments, bool withErrors = true);

// The same with the given changes to the environment (env's "-u NAME" and "NAME=VALUE"
// arguments) in place of the offscreen driver without a display.
RunResult RunSkyhookWithEnvironment(const std::string& environment, const std::string& arguments,
                                    bool withErrors = true);
// The same for another copy of the executable (an installed or moved one).
RunResult RunProgram(const std::filesystem::path& executable, const std::string& environment,
                     const std::string& arguments, bool withErrors = true);

// An empty folder of its own for one test (under the temporary directory).
std::filesystem::path FreshTempDir(const std::string& name);
// The trace events among a run's output lines (lines that are JSON objects with an "ev").
std::vector<nlohmann::json> TraceEvents(const std::string& output);
// The events of a trace with the given name; with a field, only those whose field is value.
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event);
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event, const std::string& field,
                                        const std::string& value);
// Input-script lines of a drag: the finger down at (x, y) in frame, moved by (dx, dy) window
// pixels over steps frames, and up in the frame after.
std::string DragScript(int frame, int x, int y, int dx, int dy, int steps);
// dir/data holding progress in which the first level's tutorial has been seen, for runs that
// play past its first page and are not about the tutorial. Returns that data directory.
std::filesystem::path TutorialSeenDataDir(const std::filesystem::path& dir);

}  // namespace sky::test
