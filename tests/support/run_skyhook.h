#pragma once
// Runs the skyhook executable for end-to-end tests: without a display (SDL's offscreen driver,
// so screenshots work anywhere), collecting what it prints, its exit code and the trace events
// among its output, with finders for those events.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::test {

struct RunResult {
    int exitCode = -1;
    std::string output;                 // everything the run printed, in order
    std::vector<nlohmann::json> trace;  // the output's trace events, in order
    std::string log;                    // the output's other lines (log messages), in order

    // The events of that name; with a field, only those whose field equals value.
    std::vector<nlohmann::json> Events(const std::string& name) const;
    std::vector<nlohmann::json> Events(const std::string& name, const std::string& field,
                                       const nlohmann::json& value) const;
    // The first such event, or null when there is none.
    nlohmann::json First(const std::string& name) const;
    nlohmann::json First(const std::string& name, const std::string& field,
                         const nlohmann::json& value) const;
    std::size_t Count(const std::string& name) const;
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

// A headless run of the game scene without the logo, from an input script, traced to the
// output: `--headless --skip-logo --frames N --trace - --input FILE --data-dir DIR`.
struct GameRun {
    std::filesystem::path dir;     // the test's own folder; the script is written there
    std::string script;            // the input script's lines (may be empty)
    int frames = 0;                // frames to play
    std::filesystem::path data;    // the settings store's folder; empty: dir/data (made)
    std::filesystem::path levels;  // played instead of the shipped levels (--levels)
    std::filesystem::path input;   // an input-script file played instead of script
    std::string arguments;         // further options
    bool withErrors = false;       // standard error joins the output
};
RunResult PlayGame(const GameRun& game);

// An empty folder of its own for one test (under the temporary directory).
std::filesystem::path FreshTempDir(const std::string& name);
// The same, named after the running test: "prefix" + the test's name.
std::filesystem::path FreshTestDir(const std::string& prefix);
// The trace events among a run's output lines (lines that are JSON objects with an "ev").
std::vector<nlohmann::json> TraceEvents(const std::string& output);
// The events of a trace with the given name; with a field, only those whose field is value.
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event);
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event, const std::string& field,
                                        const nlohmann::json& value);
// The frames of the events, in order.
std::vector<int> FramesOf(const std::vector<nlohmann::json>& events);
// Input-script lines of a drag: the finger down at (x, y) in frame, moved by (dx, dy) window
// pixels over steps frames, and up in the frame after.
std::string DragScript(int frame, int x, int y, int dx, int dy, int steps);
// The input-script line of a tap on the UI element at path.
std::string TapScript(int frame, const std::string& path);
// dir/data holding progress in which the first level's tutorial has been seen, for runs that
// play past its first page and are not about the tutorial. Returns that data directory.
std::filesystem::path TutorialSeenDataDir(const std::filesystem::path& dir);
// dir/levels holding copies of the named shipped level files, for runs of those levels alone.
// Returns that folder.
std::filesystem::path ShippedLevelsDir(const std::filesystem::path& dir,
                                       const std::vector<std::string>& files);

}  // namespace sky::test
