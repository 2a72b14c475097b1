/*
 * Starts a program through a shell pipe and sorts what it prints into trace events and log lines.
 * PlayGame turns a GameRun into arguments and passes them down through RunSkyhook and
 * RunSkyhookWithEnvironment to RunProgram, which waits for the exit status. ReadOutput does the
 * sorting for both RunProgram and TraceEvents, so given text and a real run are read alike. The
 * finders share the two Matches overloads, and the folder and script helpers prepare what a run
 * reads, so they are called before it.
 */
#include "support/run_skyhook.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sky::test {

namespace {

// find() gives end() for a missing key, so an event without it simply does not match, whereas
// operator[] on a const object requires the key to exist.
bool Matches(const nlohmann::json& line, const std::string& event) {
    const auto ev = line.find("ev");
    return ev != line.end() && *ev == event;
}

bool Matches(const nlohmann::json& line, const std::string& event, const std::string& field,
             const nlohmann::json& value) {
    if (!Matches(line, event)) {
        return false;
    }
    const auto found = line.find(field);
    // JSON equality compares numbers by value but never across kinds: 3 matches 3.0, not the
    // string "3".
    return found != line.end() && *found == value;
}

// Splits the output into trace events and the other lines.
void ReadOutput(RunResult& result) {
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which is no object, and so goes to the log.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("ev")) {
            result.trace.push_back(std::move(parsed));
        } else {
            // getline removed the newline, so it is put back here; a final line printed without
            // one gains it.
            result.log += line + "\n";
        }
    }
}

}  // namespace

std::vector<nlohmann::json> RunResult::Events(const std::string& name) const {
    return EventsNamed(trace, name);
}

std::vector<nlohmann::json> RunResult::Events(const std::string& name, const std::string& field,
                                              const nlohmann::json& value) const {
    return EventsNamed(trace, name, field, value);
}

nlohmann::json RunResult::First(const std::string& name) const {
    for (const nlohmann::json& line : trace) {
        if (Matches(line, name)) {
            return line;
        }
    }
    return nullptr;
}

nlohmann::json RunResult::First(const std::string& name, const std::string& field,
                                const nlohmann::json& value) const {
    for (const nlohmann::json& line : trace) {
        if (Matches(line, name, field, value)) {
            return line;
        }
    }
    return nullptr;
}

std::size_t RunResult::Count(const std::string& name) const {
    std::size_t count = 0;
    for (const nlohmann::json& line : trace) {
        count += Matches(line, name) ? 1 : 0;
    }
    return count;
}

RunResult RunSkyhook(const std::string& arguments, bool withErrors) {
    return RunSkyhookWithEnvironment("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
                                     arguments, withErrors);
}

RunResult RunSkyhookWithEnvironment(const std::string& environment, const std::string& arguments,
                                    bool withErrors) {
    return RunProgram(SKYHOOK_EXE, environment, arguments, withErrors);
}

RunResult RunProgram(const std::filesystem::path& executable, const std::string& environment,
                     const std::string& arguments, bool withErrors) {
    // popen reads standard output only, so the redirection decides whether standard error joins
    // the same pipe or is dropped.
    const std::string command = "env " + environment + " " + executable.string() + " " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // If the pipe cannot be opened, the caller sees exit code -1 and empty output.
        return result;
    }
    std::array<char, 4096> buffer{};
    // fgets stops at a newline or after 4095 characters. Longer lines arrive in pieces and are
    // whole again once appended, which is why the output is split only after the loop.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    // pclose waits for the command and returns a wait status, not the exit code itself; a status
    // that is no normal exit becomes -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadOutput(result);
    return result;
}

RunResult PlayGame(const GameRun& game) {
    std::filesystem::path input = game.input;
    if (input.empty()) {
        input = game.dir / "script.jsonl";
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before the run opens it. The folder dir must already exist.
        std::ofstream(input) << game.script;
    }
    std::filesystem::path data = game.data;
    if (data.empty()) {
        data = game.dir / "data";
        std::filesystem::create_directories(data);
    }
    std::string arguments = "--headless --skip-logo --frames " + std::to_string(game.frames) +
                            " --trace - --input " + input.string() + " --data-dir " + data.string();
    if (!game.levels.empty()) {
        arguments += " --levels " + game.levels.string();
    }
    if (!game.arguments.empty()) {
        arguments += " " + game.arguments;
    }
    return RunSkyhook(arguments, game.withErrors);
}

std::filesystem::path FreshTempDir(const std::string& name) {
    // Named after the build tree too, so that two trees' suites on one machine (two clones, a
    // sanitized tree beside the plain one) never share a folder.
    static const std::string tree = std::to_string(std::hash<std::string>{}(SKYHOOK_EXE) % 1000000);
    auto dir = std::filesystem::temp_directory_path() / ("skyhook-e2e-" + tree + "-" + name);
    // Leftovers of an earlier run are removed first. Asking for the same name twice in one run
    // therefore empties the folder handed out before.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path FreshTestDir(const std::string& prefix) {
    // There is a current test only while one is running, so call this from a test or its fixture,
    // not from a static initialiser.
    return FreshTempDir(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

std::vector<nlohmann::json> TraceEvents(const std::string& output) {
    RunResult result;
    result.output = output;
    ReadOutput(result);
    return result.trace;
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : trace) {
        if (Matches(line, event)) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event, const std::string& field,
                                        const nlohmann::json& value) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : trace) {
        if (Matches(line, event, field, value)) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<int> FramesOf(const std::vector<nlohmann::json>& events) {
    std::vector<int> frames;
    for (const nlohmann::json& event : events) {
        // Each event must carry a numeric frame; the key is not checked here.
        frames.push_back(event["frame"]);
    }
    return frames;
}

std::string DragScript(int frame, int x, int y, int dx, int dy, int steps) {
    std::ostringstream script;
    script << "{\"frame\": " << frame << ", \"pointer\": \"down\", \"x\": " << x << ", \"y\": " << y
           << "}\n";
    // Multiplying before dividing keeps the integer rounding from adding up: dx = 10 over 4 steps
    // gives 2, 5, 7 and 10, so the last move lands exactly on x + dx. With steps at 0 the loop is
    // skipped, nothing is divided, and the finger lifts one frame after it went down.
    for (int i = 1; i <= steps; ++i) {
        script << "{\"frame\": " << frame + i
               << ", \"pointer\": \"move\", \"x\": " << x + dx * i / steps
               << ", \"y\": " << y + dy * i / steps << "}\n";
    }
    script << "{\"frame\": " << frame + steps + 1 << ", \"pointer\": \"up\"}\n";
    return script.str();
}

std::string TapScript(int frame, const std::string& path) {
    // Building the line as JSON escapes quotes and backslashes in path.
    return nlohmann::json{{"frame", frame}, {"tap", path}}.dump() + "\n";
}

std::filesystem::path TutorialSeenDataDir(const std::filesystem::path& dir) {
    std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"Tutorial\": 1}";
    return data;
}

std::filesystem::path ShippedLevelsDir(const std::filesystem::path& dir,
                                       const std::vector<std::string>& files) {
    std::filesystem::path levels = dir / "levels";
    std::filesystem::create_directories(levels);
    for (const std::string& file : files) {
        // copy_file throws if the source is missing or the target already exists, so dir should be
        // fresh and files should name each level once.
        std::filesystem::copy_file(std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels" / file,
                                   levels / file);
    }
    return levels;
}

}  // namespace sky::test
