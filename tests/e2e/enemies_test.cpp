// Plays the second shipped level headless: its sentries stand and patrol through the start and
// the play without an error, and one killed by an invoke is traced, bannered and felt once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

TEST(EnemyRuns, ASentryOfTheSecondLevelIsKilledOnceWithItsBannerAndItsHaptic) {
    const std::filesystem::path dir = sky::test::FreshTempDir("enemies-level02");
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy_file(std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels/level02.json",
                               dir / "levels/level02.json");
    std::ofstream(dir / "kill.jsonl")
        << "{\"frame\": 5, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
           "{\"frame\": 200, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [60, "
           "null]}\n"
           "{\"frame\": 210, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [40, "
           "null]}\n"
           "{\"frame\": 220, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [40, "
           "null]}\n";
    const sky::test::RunResult run = sky::test::RunSkyhook(
        "--headless --skip-logo --frames 400 --trace - --levels " + (dir / "levels").string() +
            " --data-dir " + (dir / "data").string() + " --input " + (dir / "kill.jsonl").string(),
        false);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> combat;
    for (const nlohmann::json& line : sky::test::TraceEvents(run.output)) {
        const std::string ev = line["ev"];
        if (ev == "error") {
            const std::string message = line["message"];
            EXPECT_EQ(message.find("Enemies/"), std::string::npos) << message;
            EXPECT_EQ(message.find("Paths/"), std::string::npos) << message;
        } else if (ev == "damage") {
            combat.push_back("damage " + line["target"].get<std::string>() + " " +
                             line["health"].dump());
        } else if (ev == "enemy_killed") {
            combat.push_back("killed " + line["enemy"].get<std::string>());
        } else if (ev == "banner") {
            combat.push_back("banner " + line["text"].get<std::string>() + " " +
                             line["color"].dump());
        } else if (ev == "haptic" && line["style"] == "rigid") {
            combat.push_back("rigid haptic");
        } else if (ev == "shot" || ev == "enemy_detected") {
            combat.push_back(ev);  // nothing comes near them: neither may happen
        }
    }
    EXPECT_EQ(combat, (std::vector<std::string>{
                          "damage Sentry1 40.0", "damage Sentry1 0.0", "killed Sentry1",
                          "banner ENEMY KILLED [1.0,0.0,0.0,1.0]", "rigid haptic"}));
}

}  // namespace
