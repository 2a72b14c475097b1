// skyhook_soak: the skyhook command line, run in this process with a trace sink of its own that
// counts the levels played and the `error` events and reads the resident size each time a level
// has been replaced (at the `level_loaded` that follows a `game_end`: the old copy is gone and
// the new one is built). scripts/soak drives it; it prints its figures and fails when an error
// event came, fewer levels were played than asked for, or the resident size after the last level
// is more than 10 % above that after the first.
//   skyhook_soak LEVELS skyhook-arguments...
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/trace.h"

namespace {

double ResidentMiB() {
    long total = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

struct Figures {
    int levelsEnded = 0;
    int errors = 0;
    bool levelEnded = false;            // a game_end since the last level_loaded
    std::vector<double> residentAfter;  // MiB, after level 1, 2, ...
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skyhook_soak LEVELS skyhook-arguments...\n");
        return 2;
    }
    const int levels = std::atoi(argv[1]);
    Figures figures;
    sky::ScopedTraceSink sink([&figures](const nlohmann::json& line) {
        const std::string& event = line["ev"].get_ref<const std::string&>();
        if (event == "game_end") {
            ++figures.levelsEnded;
            figures.levelEnded = true;
        } else if (event == "level_loaded" && figures.levelEnded) {
            figures.levelEnded = false;
            figures.residentAfter.push_back(ResidentMiB());
            const std::size_t played = figures.residentAfter.size();
            if (played % 100 == 0) {
                std::printf("  after %zu levels: resident %.1f MiB\n", played,
                            figures.residentAfter.back());
                std::fflush(stdout);
            }
        } else if (event == "error") {
            ++figures.errors;
            std::fprintf(stderr, "soak: %s\n", line.dump().c_str());
        }
    });
    const auto begin = std::chrono::steady_clock::now();
    const int exitCode = sky::app::Run(std::vector<std::string>(argv + 2, argv + argc));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    const std::size_t played = figures.residentAfter.size();
    const double first = played > 0 ? figures.residentAfter.front() : 0.0;
    const double last = played > 0 ? figures.residentAfter.back() : 0.0;
    std::printf("levels played: %zu (%d ended)\nerror events: %d\nexit code: %d\n", played,
                figures.levelsEnded, figures.errors, exitCode);
    std::printf("resident size after the first level: %.1f MiB\n", first);
    std::printf("resident size after the last level: %.1f MiB (%+.1f %%)\n", last,
                first > 0.0 ? (last - first) * 100.0 / first : 0.0);
    std::printf("time: %.0f s (%.3f s a level)\n", seconds,
                played > 0 ? seconds / static_cast<double>(played) : 0.0);
    const bool passed = exitCode == 0 && figures.errors == 0 &&
                        played >= static_cast<std::size_t>(levels) && last <= first * 1.10;
    std::printf("soak: %s\n", passed ? "passed" : "failed");
    return passed ? 0 : 1;
}
