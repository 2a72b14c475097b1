// The autopilot plays the shipped game headless with the finger alone: every shipped level (as
// the levels folder lists them) is won in turn, each within three minutes of play, every
// hostage counted and saved; its recording replays the same game; a demo never touches the
// player's progress; and a level it cannot win ends the run with its own exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped level files in play order (name order, as the loader lists them).
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(SKYHOOK_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The trace of one level: from its load to the next load (or the end of the run).
std::vector<std::vector<json>> SplitByLevel(const std::vector<json>& trace) {
    std::vector<std::vector<json>> levels;
    for (const json& event : trace) {
        if (event["ev"] == "level_loaded") {
            levels.emplace_back();
        }
        if (!levels.empty()) {
            levels.back().push_back(event);
        }
    }
    return levels;
}

// A headless autopilot run with the player's data folders pointed at home, so that a test can
// see that nothing is written there.
sky::test::RunResult RunAutopilot(const fs::path& home, const std::string& arguments) {
    fs::create_directories(home);
    return sky::test::RunSkyhookWithEnvironment(
        "SDL_VIDEODRIVER=offscreen HOME=" + home.string() +
            " XDG_DATA_HOME=" + (home / "data").string(),
        "--headless --skip-logo --autopilot --trace - " + arguments, false);
}

class AutopilotSeeds : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotSeeds, WinsEveryShippedLevelInTurnSavingEveryHostage) {
    const fs::path dir = sky::test::FreshTestDir("autopilot-");
    const sky::test::RunResult run =
        RunAutopilot(dir / "home", "--seed " + std::to_string(GetParam()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
    EXPECT_FALSE(fs::exists(dir / "home" / "data")) << "a demo keeps off the player's progress";
    EXPECT_FALSE(run.First("autopilot", "action", "done").is_null());

    const std::vector<std::string> files = ShippedLevels();
    std::vector<std::string> won;
    for (const std::vector<json>& level : SplitByLevel(run.trace)) {
        const std::string name = level.front()["template"];
        SCOPED_TRACE(name);
        const auto end = std::find_if(level.begin(), level.end(),
                                      [](const json& event) { return event["ev"] == "game_end"; });
        ASSERT_NE(end, level.end()) << "the level ends";
        if (!(*end)["win"].get<bool>()) {
            continue;  // lost: the retry comes as the next load
        }
        won.push_back(fs::path(name).filename().string());
        const double played = (*end)["t"].get<double>() - level.front()["t"].get<double>();
        EXPECT_LT(played, 180.0) << "won within three minutes of game time";

        std::vector<json> taken;
        std::vector<json> saved;
        std::vector<json> savedBanners;
        for (const json& event : level) {
            if (event["ev"] == "hostage_collected") {
                taken.push_back(event);
            } else if (event["ev"] == "hostage_saved") {
                saved.push_back(event);
            } else if (event["ev"] == "banner" && event["text"] == "HOSTAGE SAVED") {
                savedBanners.push_back(event);
            }
        }
        ASSERT_FALSE(taken.empty());
        const std::size_t hostages = taken.front()["remaining"].get<std::size_t>() + 1;
        ASSERT_EQ(taken.size(), hostages);
        for (std::size_t i = 0; i < hostages; ++i) {
            EXPECT_EQ(taken[i]["remaining"], hostages - 1 - i) << "each one counted once";
        }
        EXPECT_EQ(taken.back()["frame"], (*end)["frame"]) << "the last one taken wins";
        ASSERT_EQ(saved.size(), hostages) << "each rescue finishes";
        ASSERT_EQ(savedBanners.size(), hostages);
        for (std::size_t i = 0; i < hostages; ++i) {
            EXPECT_EQ(savedBanners[i]["frame"], saved[i]["frame"]);
        }
        // Every chest opened grants its power.
        std::vector<std::string> chests;
        std::vector<std::string> powers;
        for (const json& event : level) {
            if (event["ev"] == "chest_collected") {
                chests.push_back(event["reward"]);
            } else if (event["ev"] == "power_gained") {
                powers.push_back(event["reward"]);
            }
        }
        EXPECT_EQ(chests, powers);
    }
    EXPECT_EQ(won, files) << "every shipped level won, in order, and the run stops after the last";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotSeeds, ::testing::Values(1, 2, 3));

TEST(AutopilotRecording, ReplaysTheSameGameApartFromItsDecisions) {
    // The first level with its tutorial, played to its end: taps, drags, lifts and the last
    // frame, which the replay reaches too.
    const fs::path dir = sky::test::FreshTempDir("autopilot-recording");
    const fs::path levels = sky::test::ShippedLevelsDir(dir, {"level01.json"});
    const fs::path recording = dir / "autopilot.jsonl";
    const sky::test::RunResult played = RunAutopilot(
        dir / "home", "--levels " + levels.string() + " --record " + recording.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ASSERT_FALSE(played.First("autopilot", "action", "done").is_null()) << played.output;

    fs::create_directories(dir / "data");
    const sky::test::RunResult replayed = sky::test::RunSkyhook(
        "--headless --skip-logo --trace - --input " + recording.string() + " --levels " +
            levels.string() + " --data-dir " + (dir / "data").string(),
        false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

    std::vector<json> expected;
    std::copy_if(played.trace.begin(), played.trace.end(), std::back_inserter(expected),
                 [](const json& event) { return event["ev"] != "autopilot"; });
    EXPECT_EQ(replayed.trace, expected);

    // The recording holds what a finger does, nothing else.
    std::ifstream lines(recording);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(json::parse(line).contains("pointer")) << line;
    }
}

TEST(AutopilotPages, ClosesTheTutorialsPagesAndTheRealVehicleOpensTheHostagePage) {
    const fs::path dir = sky::test::FreshTempDir("autopilot-tutorial");
    const sky::test::RunResult run = RunAutopilot(dir / "home", "--frames 1200");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<json> pages = run.Events("tutorial_page");
    const json play = run.First("state", "state", "InGame");
    ASSERT_FALSE(play.is_null()) << run.output;
    ASSERT_GE(pages.size(), 4u) << run.output;
    EXPECT_NEAR(pages[0]["t"].get<double>() - play["t"].get<double>(), 1.0, 1.5 / 60.0);
    EXPECT_EQ(pages[0]["text"].get<std::string>().rfind("Hostages need your help!", 0), 0u);
    const std::vector<json> saved = run.Events("hostage_saved");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(pages[3]["frame"], saved.front()["frame"]);
    EXPECT_EQ(pages[3]["text"].get<std::string>().rfind("Saved hostages are marked here.", 0), 0u);
    const json won = run.First("game_end");
    ASSERT_FALSE(won.is_null()) << "no page is left open to stop the play";
    EXPECT_EQ(won["win"], true);
}

// Changes the named object of a level; true when it was found.
bool Change(json& object, const std::string& name, const std::function<void(json&)>& change) {
    if (object.value("name", "") == name) {
        change(object);
        return true;
    }
    bool found = false;
    if (object.contains("children")) {
        for (json& child : object["children"]) {
            found = Change(child, name, change) || found;
        }
    }
    return found;
}

// The first shipped level, changed, alone in a levels folder of its own.
fs::path ChangedFirstLevel(const fs::path& dir, const std::string& name,
                           const std::function<void(json&)>& change) {
    fs::path levels = sky::test::ShippedLevelsDir(dir, {"level01.json"});
    json level = json::parse(std::ifstream(levels / "level01.json"));
    EXPECT_TRUE(Change(level, name, change)) << name;
    std::ofstream(levels / "level01.json") << level.dump(1);
    return levels;
}

TEST(AutopilotGivesUp, ALevelItCannotWinEndsTheRunWithExitSix) {
    // A hostage hung high above the aim volume's reach is never taken.
    const fs::path dir = sky::test::FreshTempDir("autopilot-give-up");
    const fs::path levels = ChangedFirstLevel(dir, "Hostage2", [](json& hostage) {
        hostage["transform"]["position"] = {3, 40, 13};
    });
    const sky::test::RunResult run = RunAutopilot(dir / "home", "--levels " + levels.string());
    EXPECT_EQ(run.exitCode, 6) << run.output;
    EXPECT_EQ(run.Count("game_end"), 0u);
    EXPECT_FALSE(run.First("autopilot", "action", "give_up").is_null()) << run.output;
}

TEST(AutopilotGivesUp, ALevelLostThreeTimesIsRetriedTwiceThenGivenUp) {
    // An unbeatable sentry stands guard right behind a hostage, looking at it.
    const fs::path dir = sky::test::FreshTempDir("autopilot-lost");
    const fs::path levels = ChangedFirstLevel(dir, "Sentry1", [](json& sentry) {
        sentry["transform"]["position"] = {-6, 0, 7};
        sentry["components"]["RifleEnemyController"] = {
            {"damage", 100}, {"fireDelay", 0.1}, {"radarFillMultiply", 500}, {"health", 1e6}};
    });
    const sky::test::RunResult run = RunAutopilot(dir / "home", "--levels " + levels.string());
    EXPECT_EQ(run.exitCode, 6) << run.output;
    const std::vector<json> ends = run.Events("game_end");
    ASSERT_EQ(ends.size(), 3u) << run.output;
    for (const json& end : ends) {
        EXPECT_EQ(end["win"], false);
    }
    EXPECT_EQ(run.Events("level_loaded", "type", "Restart").size(), 2u) << "retried twice";
    EXPECT_EQ(run.Events("autopilot", "target", "fail RetryButton").size(), 2u);
    EXPECT_FALSE(run.First("autopilot", "action", "give_up").is_null());
}

}  // namespace
