// The checksum events of headless runs: the same seed and input give the same checksums, and
// a run that plays differently gives others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace sky {
namespace {

// The frame and hash of every checksum event of a run. Each test has a folder of its own, since
// ctest runs them at the same time.
std::vector<std::string> Checksums(const std::string& arguments) {
    const test::RunResult run = test::RunSkyhook(
        "--headless --checksum-every 30 --trace - --data-dir " +
            test::TutorialSeenDataDir(test::FreshTestDir("checksum-")).string() + " " + arguments,
        false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.log, "") << "every line is a trace event";
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
    std::vector<std::string> checksums;
    for (const nlohmann::json& line : run.Events("checksum")) {
        checksums.push_back(std::to_string(line["frame"].get<long>()) + " " +
                            line["hash"].get<std::string>());
    }
    return checksums;
}

TEST(Checksums, ComeEveryNFramesAndRepeatWithTheSameSeed) {
    const std::vector<std::string> first = Checksums("--scene pawns --seconds 10 --seed 5");
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first.front().substr(0, 3), "30 ");
    EXPECT_EQ(first.back().substr(0, 4), "600 ");
    EXPECT_EQ(Checksums("--scene pawns --seconds 10 --seed 5"), first);
    // The pawns wander to random points: another seed sends them elsewhere.
    const std::vector<std::string> other = Checksums("--scene pawns --seconds 10 --seed 6");
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other.back(), first.back());
}

TEST(Checksums, AScriptedGameRepeatsAndOtherInputChangesIt) {
    const std::string script = std::string(SKYHOOK_TEST_DATA) + "/scripts/game_run.jsonl";
    const std::vector<std::string> first = Checksums("--skip-logo --seed 3 --input " + script);
    ASSERT_GE(first.size(), 20u);
    EXPECT_EQ(Checksums("--skip-logo --seed 3 --input " + script), first);
    // Without the script the vehicle never leaves the start screen.
    const std::vector<std::string> idle = Checksums("--skip-logo --seed 3 --frames 600");
    ASSERT_EQ(idle.size(), first.size());
    EXPECT_NE(idle.back(), first.back());
}

}  // namespace
}  // namespace sky
