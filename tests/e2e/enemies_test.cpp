// Plays the second shipped level headless: its sentries stand and patrol through the start and
// the play without an error, and one killed by an invoke is traced, bannered and felt once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

// The hits are 60, 40 and 40 against a health of 100: it falls to 40, then to 0, which kills. The
// third hit lands on a sentry already dead and must leave no damage, kill, banner or rigid haptic
// behind.
TEST(EnemyRuns, ASentryOfTheSecondLevelIsKilledOnceWithItsBannerAndItsHaptic) {
    const std::filesystem::path dir = sky::test::FreshTempDir("enemies-level02");
    const sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script =
            sky::test::TapScript(5, "Canvas/StartUI/PlayButton") +
            "{\"frame\": 200, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [60, "
            "null]}\n"
            "{\"frame\": 210, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [40, "
            "null]}\n"
            "{\"frame\": 220, \"invoke\": \"RifleEnemyController.ApplyDamage\", \"args\": [40, "
            "null]}\n",
        .frames = 400,
        .levels = sky::test::ShippedLevelsDir(dir, {"level02.json"}),
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Only errors that mention the enemies' or the paths' objects fail the test here.
    for (const nlohmann::json& line : run.Events("error")) {
        const std::string message = line["message"];
        EXPECT_EQ(message.find("Enemies/"), std::string::npos) << message;
        EXPECT_EQ(message.find("Paths/"), std::string::npos) << message;
    }
    // The events become strings in trace order, so one comparison checks their order, number and
    // values together.
    std::vector<std::string> combat;
    for (const nlohmann::json& line : run.trace) {
        const std::string ev = line["ev"];
        if (ev == "damage") {
            combat.push_back("damage " + line["target"].get<std::string>() + " " +
                             line["health"].dump());
        } else if (ev == "enemy_killed") {
            combat.push_back("killed " + line["enemy"].get<std::string>());
        } else if (ev == "banner") {
            combat.push_back("banner " + line["text"].get<std::string>() + " " +
                             line["color"].dump());
        } else if (ev == "haptic" && line["style"] == "rigid") {
            // Haptics of another style are left out, as they are no part of the kill's feedback.
            combat.push_back("rigid haptic");
        } else if (ev == "shot" || ev == "enemy_detected") {
            combat.push_back(ev);  // nothing comes near them: neither may happen
        }
    }
    // Health is dumped as JSON, hence 40.0 and not 40.
    EXPECT_EQ(combat, (std::vector<std::string>{
                          "damage Sentry1 40.0", "damage Sentry1 0.0", "killed Sentry1",
                          "banner ENEMY KILLED [1.0,0.0,0.0,1.0]", "rigid haptic"}));
}

}  // namespace
