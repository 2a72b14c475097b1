// Inputs that are too large, never end or are no files stop the executable with exit 3 and a
// message naming them, before anything runs.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/run_skyhook.h"

namespace {

using sky::test::RunResult;
using sky::test::RunSkyhook;

TEST(DataLimits, InputsThatAreNoDataFilesStopTheRunWithThree) {
    const auto dir = sky::test::FreshTempDir("data-limits");
    // A folder whose name ends in .json passes for a level by its name, so the loader has to look
    // at what it is. The real level a.json sorts before it and must not be enough for the run to
    // start.
    std::filesystem::create_directories(dir / "levels" / "b.json");
    std::filesystem::copy_file(
        std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels" / "level01.json",
        dir / "levels" / "a.json");
    const std::pair<std::string, std::string> cases[] = {
        {"--input /dev/zero", "/dev/zero: larger than 64 MiB, the limit of a data file"},
        {"--input " + dir.string(), dir.string() + ": is a directory, not a data file"},
        {"--levels " + (dir / "levels").string(),
         (dir / "levels" / "b.json").string() + ": is a directory, not a level file"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        // The five frames bound the run should an input be accepted after all; the exit code then
        // tells the difference.
        const RunResult run = RunSkyhook("--headless --skip-logo --frames 5 --data-dir " +
                                         (dir / "data").string() + " " + arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.output.find("bad data: " + message), std::string::npos) << run.output;
    }
}

}  // namespace
