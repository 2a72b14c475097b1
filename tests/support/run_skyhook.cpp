#include "support/run_skyhook.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sky::test {

RunResult RunSkyhook(const std::string& arguments, bool withErrors) {
    return RunSkyhookWithEnvironment("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
                                     arguments, withErrors);
}

RunResult RunSkyhookWithEnvironment(const std::string& environment, const std::string& arguments,
                                    bool withErrors) {
    const std::string command = "env " + environment + " " + std::string(SKYHOOK_EXE) + " " +
                                arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path FreshTempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("skyhook-e2e-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<nlohmann::json> TraceEvents(const std::string& output) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("ev")) {
            events.push_back(std::move(parsed));
        }
    }
    return events;
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : trace) {
        if (line["ev"] == event) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                        const std::string& event, const std::string& field,
                                        const std::string& value) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : EventsNamed(trace, event)) {
        if (line[field] == value) {
            found.push_back(line);
        }
    }
    return found;
}

std::string DragScript(int frame, int x, int y, int dx, int dy, int steps) {
    std::ostringstream script;
    script << "{\"frame\": " << frame << ", \"pointer\": \"down\", \"x\": " << x << ", \"y\": " << y
           << "}\n";
    for (int i = 1; i <= steps; ++i) {
        script << "{\"frame\": " << frame + i
               << ", \"pointer\": \"move\", \"x\": " << x + dx * i / steps
               << ", \"y\": " << y + dy * i / steps << "}\n";
    }
    script << "{\"frame\": " << frame + steps + 1 << ", \"pointer\": \"up\"}\n";
    return script.str();
}

std::filesystem::path TutorialSeenDataDir(const std::filesystem::path& dir) {
    std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"Tutorial\": 1}";
    return data;
}

}  // namespace sky::test
