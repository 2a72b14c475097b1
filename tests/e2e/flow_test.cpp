// Plays the game flow headless from input scripts: Play, pause, the end of a level by an
// invoke, Next and Retry, with the progress kept in one data directory across runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string other;  // lines that are not trace events (log messages)
};

GameRun Skyhook(const std::string& arguments) {
    const sky::test::RunResult result = sky::test::RunSkyhook(arguments);
    GameRun run;
    run.exitCode = result.exitCode;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("ev")) {
            run.trace.push_back(parsed);
        } else {
            run.other += line + "\n";
        }
    }
    return run;
}

// The flow events of a trace, one short text each.
std::vector<std::string> Steps(const GameRun& run) {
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
            steps.push_back(line["name"].get<std::string>() +
                            (line["shown"] ? " shown" : " hidden"));
        } else if (ev == "game_end") {
            steps.push_back(line["win"] ? "won" : "lost");
        } else if (ev == "time_scale") {
            steps.push_back("time " + line["value"].dump());
        } else if (ev == "setting_written" && line["key"] == "Level") {
            steps.push_back("stored Level " + line["value"].dump());
        }
    }
    return steps;
}

class FlowRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: the tests of this suite may run at the same time.
        dir = sky::test::FreshTempDir(
            std::string("flow-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "data");
        // The flow as a player who has seen the tutorial plays it: no page pauses the game.
        std::ofstream(dir / "data" / "settings.json") << "{\"Tutorial\": 1}";
    }
    GameRun Play(const std::string& name, const std::string& script, int frames) {
        std::ofstream(dir / name) << script;
        return Skyhook("--headless --skip-logo --frames " + std::to_string(frames) +
                       " --trace - --input " + (dir / name).string() + " --data-dir " +
                       (dir / "data").string());
    }
    std::filesystem::path dir;
};

TEST_F(FlowRuns, AWonLevelLeadsToTheNextAndTheProgressOutlivesTheRun) {
    const GameRun first =
        Play("win.jsonl",
             "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
             "{\"frame\": 40, \"tap\": \"Canvas/InGameUI/PauseButton\"}\n"
             "{\"frame\": 50, \"tap\": \"Canvas/InGameUI/PauseButton\"}\n"
             "{\"frame\": 60, \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n"
             "{\"frame\": 61, \"invoke\": \"GameManager.EndGame\", \"arg\": false}\n"
             "{\"frame\": 90, \"tap\": \"Canvas/WinScreen/WinUI/NextButton\"}\n",
             140);
    ASSERT_EQ(first.exitCode, 0) << first.other;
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

    const GameRun second =
        Play("fail.jsonl",
             "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
             "{\"frame\": 40, \"invoke\": \"GameManager.EndGame\", \"arg\": false}\n"
             "{\"frame\": 70, \"tap\": \"Canvas/FailScreen/FailUI/RetryButton\"}\n"
             "{\"frame\": 71, \"tap\": \"Canvas/FailScreen/FailUI/RetryButton\"}\n",
             120);
    ASSERT_EQ(second.exitCode, 0) << second.other;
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
    std::ofstream(dir / "data" / "settings.json") << "{\"Level\": -4}";
    const GameRun run = Play("none.jsonl", "", 3);
    ASSERT_EQ(run.exitCode, 0) << run.other;
    EXPECT_EQ(Steps(run)[1], "level levels/level01.json FirstEnter 0");
    EXPECT_NE(run.other.find("\"Level\" is -4"), std::string::npos) << run.other;
}

}  // namespace
