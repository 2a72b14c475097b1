#include "support/run_skyhook.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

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

std::filesystem::path TutorialSeenDataDir(const std::filesystem::path& dir) {
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"Tutorial\": 1}";
    return data;
}

}  // namespace sky::test
