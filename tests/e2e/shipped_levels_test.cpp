// Plays shipped levels headless from recorded input scripts (tests/data/scripts): the first
// level with the helicopter and the third with the saucer are won by flying to the chest and
// to each hostage and hovering; the first level's tutorial opens its pages with the real
// vehicle: the rescue pages 1 s after Play, the hostage page at the first rescue and the enemy
// page when the sentry first sees the vehicle. The scripts were planned from the positions at
// which the `flight` trace reports the vehicle settled; a change to the steering, the levels'
// layout or the vehicle's flight makes them miss and these tests fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

// A recorded script of tests/data/scripts.
std::filesystem::path Script(const std::string& name) {
    return std::filesystem::path(SKYHOOK_TEST_DATA) / "scripts" / name;
}

struct LevelCase {
    const char* name;
    const char* script;
    int levelsDone;  // the stored progress: the level played is the next one
    const char* levelFile;
    std::size_t hostages;
    const char* reward;
};

class ShippedLevelWins : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ShippedLevelWins, EveryHostageIsTakenAndTheLevelIsWon) {
    const LevelCase& c = GetParam();
    const auto dir = sky::test::FreshTempDir(std::string("shipped-") + c.name);
    const auto data = sky::test::TutorialSeenDataDir(dir);
    std::ofstream(data / "settings.json") << "{\"Tutorial\": 1, \"Level\": " << c.levelsDone << "}";
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir, .frames = 4200, .data = data, .input = Script(c.script)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;

    const auto loaded = run.Events("level_loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_NE(loaded.front()["template"].get<std::string>().find(c.levelFile), std::string::npos);

    const auto chests = run.Events("chest_collected");
    ASSERT_EQ(chests.size(), 1u) << run.output;
    EXPECT_EQ(chests.front()["reward"], c.reward);
    const auto powers = run.Events("power_gained");
    ASSERT_EQ(powers.size(), 1u);
    EXPECT_EQ(powers.front()["reward"], c.reward);

    const auto taken = run.Events("hostage_collected");
    const auto saved = run.Events("hostage_saved");
    ASSERT_EQ(taken.size(), c.hostages) << run.output;
    ASSERT_EQ(saved.size(), c.hostages) << run.output;
    const auto savedBanners = run.Events("banner", "text", "HOSTAGE SAVED");
    ASSERT_EQ(savedBanners.size(), c.hostages);
    for (std::size_t i = 0; i < c.hostages; ++i) {
        EXPECT_EQ(taken[i]["remaining"], static_cast<int>(c.hostages - 1 - i));
        EXPECT_EQ(savedBanners[i]["frame"], saved[i]["frame"]);
    }

    const auto ends = run.Events("game_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front()["win"], true);
    EXPECT_EQ(ends.front()["frame"], taken.back()["frame"]);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLevelWins,
    ::testing::Values(LevelCase{"helicopter", "level01_win.jsonl", 0, "level01.json", 2, "Gun"},
                      LevelCase{"saucer", "level03_win.jsonl", 2, "level03.json", 3, "Shield"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedTutorial, TheFirstLevelsPagesOpenWithTheRealVehicle) {
    const auto dir = sky::test::FreshTempDir("shipped-tutorial");
    const sky::test::RunResult run = sky::test::PlayGame(
        {.dir = dir, .frames = 1500, .input = Script("level01_tutorial.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << run.output;

    const auto pages = run.Events("tutorial_page");
    ASSERT_EQ(pages.size(), 5u) << run.output;
    const nlohmann::json play = run.First("state", "state", "InGame");
    ASSERT_FALSE(play.is_null());
    EXPECT_NEAR(pages[0]["t"].get<double>() - play["t"].get<double>(), 1.0, 1.5 / 60.0);
    EXPECT_EQ(pages[0]["text"].get<std::string>().rfind("Hostages need your help!", 0), 0u);

    // The hostage page at the first rescue, the enemy page when the sentry first sees it.
    const auto saved = run.Events("hostage_saved");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(pages[3]["frame"], saved.front()["frame"]);
    EXPECT_EQ(pages[3]["text"].get<std::string>().rfind("Saved hostages are marked here.", 0), 0u);
    const auto seen = run.Events("enemy_detected");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front()["enemy"], "Sentry1");
    EXPECT_EQ(pages[4]["frame"], seen.front()["frame"]);
    EXPECT_EQ(pages[4]["text"].get<std::string>().rfind("A sentry has spotted you!", 0), 0u);
}

}  // namespace
