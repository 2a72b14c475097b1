// Plays the game flow headless from input scripts: Play, pause, the end of a level by an
// invoke, Next and Retry, with the progress kept in one data directory across runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

// The flow events of a trace, one short text each.
std::vector<std::string> Steps(const sky::test::RunResult& run) {
    // Events keep their trace order, and an event matched by no branch adds nothing, so the
    // expected lists below stay free of unrelated trace lines.
    std::vector<std::string> steps;
    for (const auto& line : run.trace) {
        const std::string ev = line["ev"];
        if (ev == "level_loaded") {
            steps.push_back("level " + line["template"].get<std::string>() + " " +
                            line["type"].get<std::string>() + " " +
                            std::to_string(line["level"].get<int>()));
        } else if (ev == "state") {
            steps.push_back("state " + line["state"].get<std::string>());
        } else if (ev == "screen") {
            // A screen event names one panel and whether it was shown or hidden, so hiding
            // "startUI" becomes "startUI hidden".
            steps.push_back(line["name"].get<std::string>() +
                            (line["shown"] ? " shown" : " hidden"));
        } else if (ev == "game_end") {
            steps.push_back(line["win"] ? "won" : "lost");
        } else if (ev == "time_scale") {
            // dump() keeps the JSON spelling of the number, which is why the lists expect "time
            // 0.0" with its decimal, while a stored integer reads "stored Level 1".
            steps.push_back("time " + line["value"].dump());
        } else if (ev == "setting_written" && line["key"] == "Level") {
            // Writes of other settings are skipped, so a win that also saves something else does
            // not change the expected steps.
            steps.push_back("stored Level " + line["value"].dump());
        }
    }
    return steps;
}

// GoogleTest builds a new fixture for each test, so progress carries over between the runs inside
// one test but not from one test to another.
class FlowRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: the tests of this suite may run at the same time.
        dir = sky::test::FreshTestDir("flow-");
        // An ofstream does not create missing folders, so the data folder has to exist before the
        // settings are written into it.
        std::filesystem::create_directories(dir / "data");
        // The flow as a player who has seen the tutorial plays it: no page pauses the game.
        std::ofstream(dir / "data" / "settings.json") << "{\"Tutorial\": 1}";
    }
    std::filesystem::path dir;
};

TEST_F(FlowRuns, AWonLevelLeadsToTheNextAndTheProgressOutlivesTheRun) {
    // Standard error joins the trace: the tests read the game's log messages too.
    const sky::test::RunResult first = sky::test::PlayGame(
        {.dir = dir,
         .script = "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
                   "{\"frame\": 40, \"tap\": \"Canvas/InGameUI/PauseButton\"}\n"
                   "{\"frame\": 50, \"tap\": \"Canvas/InGameUI/PauseButton\"}\n"
                   "{\"frame\": 60, \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n"
                   "{\"frame\": 61, \"invoke\": \"GameManager.EndGame\", \"arg\": false}\n"
                   "{\"frame\": 90, \"tap\": \"Canvas/WinScreen/WinUI/NextButton\"}\n",
         .frames = 140,
         .withErrors = true});
    // A run that failed stops the test here with its log, before its partial trace is compared
    // step by step.
    ASSERT_EQ(first.exitCode, 0) << first.log;
    // The whole list is compared, so an extra step fails as much as a missing one. The EndGame at
    // frame 61, which asks for a loss right after the win, must therefore leave no trace: one
    // "won", no "lost". The two pause taps give time 0.0 and then 1.0.
    EXPECT_EQ(Steps(first), (std::vector<std::string>{
                                "state Start",     "level levels/level01.json FirstEnter 0",
                                "startUI hidden",  "inGameUI shown",
                                "levelUI shown",   "state InGame",
                                "time 0.0",        "state Paused",
                                "pauseUI shown",   "time 1.0",
                                "state InGame",    "pauseUI hidden",
                                "state Finish",    "won",
                                "inGameUI hidden", "levelUI hidden",
                                "winUI shown",     "stored Level 1",
                                "state Start",     "level levels/level02.json NextLevel 1",
                            }));

    // The same directory is used again, so this run starts from the Level 1 that the first one
    // stored. Frames count from the start of each run.
    const sky::test::RunResult second = sky::test::PlayGame(
        {.dir = dir,
         .script = "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
                   "{\"frame\": 40, \"invoke\": \"GameManager.EndGame\", \"arg\": false}\n"
                   "{\"frame\": 70, \"tap\": \"Canvas/FailScreen/FailUI/RetryButton\"}\n"
                   "{\"frame\": 71, \"tap\": \"Canvas/FailScreen/FailUI/RetryButton\"}\n",
         .frames = 120,
         .withErrors = true});
    ASSERT_EQ(second.exitCode, 0) << second.log;
    // Level 1 counts from zero, hence level02.json. A loss stores no Level and Retry loads the
    // same level again as Restart. The second Retry tap, one frame after the first, must not cause
    // a second load.
    EXPECT_EQ(Steps(second), (std::vector<std::string>{
                                 "state Start",
                                 "level levels/level02.json FirstEnter 1",
                                 "startUI hidden",
                                 "inGameUI shown",
                                 "levelUI shown",
                                 "state InGame",
                                 "state Finish",
                                 "lost",
                                 "inGameUI hidden",
                                 "failUI shown",
                                 "state Start",
                                 "level levels/level02.json Restart 1",
                             }));
}

TEST_F(FlowRuns, AStoredProgressBelowZeroPlaysTheFirstLevelAndSaysSo) {
    // Opening the file this way replaces what SetUp wrote, so Level is the one setting this run
    // finds.
    std::ofstream(dir / "data" / "settings.json") << "{\"Level\": -4}";
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir, .frames = 3, .withErrors = true});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Entry 0 is "state Start"; the first level load follows it.
    EXPECT_EQ(Steps(run)[1], "level levels/level01.json FirstEnter 0");
    EXPECT_NE(run.log.find("\"Level\" is -4"), std::string::npos) << run.log;
}

// --level N, for designers and testers: that level opens and the stored progress is neither
// read to choose it nor written when the level is won.
TEST_F(FlowRuns, AChosenLevelPlaysWithoutTouchingTheStoredProgress) {
    // The stored 3 differs from the index 1 that --level 2 opens and from the 2 that winning it
    // would store, so using or overwriting the stored value would show in the checks below.
    std::ofstream(dir / "data" / "settings.json") << "{\"Tutorial\": 1, \"Level\": 3}";
    const sky::test::RunResult run = sky::test::PlayGame(
        {.dir = dir,
         .script = "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
                   "{\"frame\": 40, \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n"
                   "{\"frame\": 70, \"tap\": \"Canvas/WinScreen/WinUI/NextButton\"}\n",
         .frames = 100,
         .arguments = "--level 2",
         .withErrors = true});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> steps = Steps(run);
    // The option counts from 1 and the trace from 0: --level 2 is index 1, level02.json.
    EXPECT_EQ(steps[1], "level levels/level02.json FirstEnter 1");
    // Next goes on from the chosen level, not from the stored one, and nothing that Steps reports
    // comes after it.
    EXPECT_EQ(steps.back(), "level levels/level03.json NextLevel 2");
    EXPECT_TRUE(run.Events("setting_written", "key", "Level").empty());
    std::ifstream stored(dir / "data" / "settings.json");
    // The file is read back once the run is over, so the check does not depend on the trace alone.
    EXPECT_EQ(nlohmann::json::parse(stored)["Level"], 3);
}

TEST_F(FlowRuns, AChosenLevelPastTheLastIsABadCommandLine) {
    // A folder of two levels makes 3 the first number past the end, whatever the shipped set
    // holds.
    const std::filesystem::path levels =
        sky::test::ShippedLevelsDir(dir, {"level04.json", "level05.json"});
    const struct {
        std::string arguments;
        int exitCode;
        std::string said;
    } kCases[] = {
        // However many levels ship.
        {"--level 9999", 2, "--level 9999 is past the last level ("},
        {"--level 3 --levels " + levels.string(), 2,
         "--level 3 is past the last level (2 levels in '" + levels.string() + "')"},
        {"--level 0", 2, "--level needs a level number from 1 (got '0')"},
        {"--level 2 --levels " + levels.string(), 0, ""},
    };
    for (const auto& run : kCases) {
        // Two frames are enough, since the level is loaded at the start of a run that accepts its
        // arguments.
        const sky::test::RunResult result = sky::test::PlayGame(
            {.dir = dir, .frames = 2, .arguments = run.arguments, .withErrors = true});
        // These are expectations rather than assertions, so one failing case does not hide the
        // later ones.
        EXPECT_EQ(result.exitCode, run.exitCode) << run.arguments << "\n" << result.log;
        EXPECT_NE(result.log.find(run.said), std::string::npos) << result.log;
        if (run.exitCode == 0) {
            // The number is a position in the folder, not the number in the file name: the second
            // of level04.json and level05.json is level05.json. A level from a --levels folder is
            // traced with that folder's path.
            EXPECT_EQ(result.First("level_loaded")["template"],
                      (levels / "level05.json").generic_string());
        }
    }
}

}  // namespace
