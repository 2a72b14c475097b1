// Flies the shipped first level headless from input scripts: a drag steers the vehicle, the
// powers are granted through the controller's own operation, the shield and bomb buttons are
// pressed, all read back from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

// Plays the first level for the given frames from fresh progress: Play is tapped, then the
// script plays. The run ends well and reports no error.
sky::test::RunResult Fly(const std::string& name, const std::string& script, int frames) {
    const auto dir = sky::test::FreshTempDir("vehicle-" + name);
    sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script = sky::test::TapScript(5, "Canvas/StartUI/PlayButton") + script,
        .frames = frames,
        .data = sky::test::TutorialSeenDataDir(dir),
    });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << nlohmann::json(run.Events("error")).dump();
    return run;
}

TEST(VehicleRun, ADragToTheRightFliesTheVehicleThereAndItSettles) {
    // In play from frame 20 or so; the camera faces +z, so right on screen is +x. 200 pixels
    // over 20 frames of 1/60 s move the steering point 0.75 x 200 / 60 = 2.5 units.
    const sky::test::RunResult trace =
        Fly("drag", sky::test::DragScript(60, 200, 600, 200, 0, 20), 600);
    const auto flight = trace.Events("flight");
    ASSERT_GE(flight.size(), 2u) << nlohmann::json(flight).dump();
    EXPECT_EQ(flight.front()["moving"], true);
    EXPECT_GT(flight.front()["frame"].get<int>(), 60);
    EXPECT_EQ(flight.back()["moving"], false) << "it comes to rest over the marker";
    const nlohmann::json& rest = flight.back()["position"];
    EXPECT_NEAR(rest[0].get<double>(), 2.5, 0.5) << rest.dump();
    EXPECT_NEAR(rest[1].get<double>(), 0.0, 1e-4) << "the vehicle's root stays on the ground";
}

TEST(VehicleRun, WithoutPlayADragFliesNothing) {
    const auto dir = sky::test::FreshTempDir("vehicle-no-play");
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir,
                             .script = sky::test::DragScript(30, 200, 600, 200, 0, 20),
                             .frames = 200,
                             .data = sky::test::TutorialSeenDataDir(dir)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("\"flight\""), std::string::npos);
}

TEST(VehicleRun, EachRewardGivesItsPowerAndBanner) {
    const sky::test::RunResult trace =
        Fly("powers",
            "{\"frame\": 40, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": \"Gun\"}\n"
            "{\"frame\": 60, \"invoke\": \"PlayerController.ApplyDamage\", "
            "\"args\": [40, null]}\n"
            "{\"frame\": 80, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": \"Health\"}\n"
            "{\"frame\": 100, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": 2}\n"
            "{\"frame\": 120, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": \"Bomb\"}\n"
            "{\"frame\": 130, \"tap\": \"Canvas/InGameUI/ShieldButton\"}\n"
            "{\"frame\": 140, \"tap\": \"Canvas/InGameUI/BombButton\"}\n",
            170);
    std::vector<std::string> rewards;
    for (const auto& line : trace.Events("power_gained")) {
        rewards.push_back(line["reward"]);
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"Gun", "Health", "Shield", "Bomb"}));
    std::vector<std::string> banners;
    for (const auto& line : trace.Events("banner")) {
        banners.push_back(line["text"]);
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"SPECIAL POWER: GUN", "HEALTH INCREASED",
                                                 "SPECIAL POWER: SHIELD", "SPECIAL POWER: BOMB",
                                                 "SHIELD ACTIVATED"}));
    const auto damage = trace.Events("damage");
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0]["health"], 60.0);
    EXPECT_TRUE(trace.Events("game_end").empty());
}

TEST(VehicleRun, TheShieldButtonKeepsHitsOffForThreeSeconds) {
    const sky::test::RunResult trace =
        Fly("shield",
            "{\"frame\": 30, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": \"Shield\"}\n"
            "{\"frame\": 40, \"tap\": \"Canvas/InGameUI/ShieldButton\"}\n"
            "{\"frame\": 100, \"invoke\": \"PlayerController.ApplyDamage\", "
            "\"args\": [30, null]}\n"
            "{\"frame\": 235, \"invoke\": \"PlayerController.ApplyDamage\", "
            "\"args\": [30, null]}\n",
            260);
    const auto damage = trace.Events("damage");
    ASSERT_EQ(damage.size(), 1u) << "the hit within 3 s of the press is ignored";
    EXPECT_EQ(damage[0]["frame"], 235);
    EXPECT_EQ(damage[0]["health"], 70.0);
}

TEST(VehicleRun, TheBombButtonDropsABombThatThrowsTheCratesTwoSecondsLater) {
    // The first level keeps three loose crates beside the vehicle's start.
    const sky::test::RunResult trace =
        Fly("bomb",
            "{\"frame\": 30, \"invoke\": \"PlayerController.GainSpecialPower\", "
            "\"arg\": \"Bomb\"}\n"
            "{\"frame\": 40, \"tap\": \"Canvas/InGameUI/BombButton\"}\n",
            240);
    const std::vector<int> soft = sky::test::FramesOf(trace.Events("haptic", "style", "soft"));
    ASSERT_EQ(soft.size(), 3u) << nlohmann::json(trace.Events("haptic")).dump();
    // One per crate, all in the frame of the blast, 2 s (120 frames) after the press.
    EXPECT_EQ(soft[0], soft[2]);
    EXPECT_GE(soft[0], 40 + 120);
    EXPECT_LE(soft[0], 40 + 122);
}

TEST(VehicleRun, AFatalHitLosesTheLevel) {
    const sky::test::RunResult trace =
        Fly("death",
            "{\"frame\": 30, \"invoke\": \"PlayerController.ApplyDamage\", "
            "\"args\": [100, null]}\n"
            "{\"frame\": 31, \"invoke\": \"PlayerController.ApplyDamage\", "
            "\"args\": [100, null]}\n",
            60);
    const auto end = trace.Events("game_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["win"], false);
    EXPECT_EQ(trace.Events("damage").size(), 1u) << "the wreck takes no more hits";
}

}  // namespace
