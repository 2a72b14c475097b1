// Fights the second shipped level headless: the finger flies the vehicle into the view of the
// sentry by the eastern edge, which fills its radar, shoots and in the end brings the vehicle
// down; the gun, the shield and the bomb are granted there and beat it, and the gun beats it
// too when it stands behind the waiting vehicle, all read from the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSentryX = 13.0;  // Sentry1 of the second level
constexpr double kSentryZ = 3.0;

// Quick strokes, so that the camera, which turns toward the marker, barely turns during one:
// to the right (the camera then faces east), then ahead. The vehicle rests about 6.6 units
// south-west of Sentry1, in its view, by frame 330.
std::string Approach() {
    return sky::test::DragScript(30, 20, 600, 500, -60, 8) +
           sky::test::DragScript(240, 270, 700, 0, -200, 8);
}
// Then ahead and to the left, to about 4 units from it by frame 520.
std::string CloseIn() {
    return Approach() + sky::test::DragScript(400, 270, 700, -150, -250, 8);
}

std::string Invoke(int frame, const std::string& operation, int arg) {
    return "{\"frame\": " + std::to_string(frame) + ", \"invoke\": \"" + operation +
           "\", \"arg\": " + std::to_string(arg) + "}\n";
}

// Plays a folder holding a copy of the second level alone, past the tutorial: Play is tapped,
// then the script plays; edit, when given, changes the copy first. The run ends well and
// reports no error.
sky::test::RunResult Fight(const std::string& name, const std::string& script, int frames,
                           const std::function<void(nlohmann::json&)>& edit = {}) {
    const auto dir = sky::test::FreshTempDir("fight-" + name);
    const auto levels = sky::test::ShippedLevelsDir(dir, {"level02.json"});
    if (edit) {
        nlohmann::json level;
        std::ifstream(levels / "level02.json") >> level;
        edit(level);
        std::ofstream(levels / "level02.json") << level.dump(1);
    }
    sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script = sky::test::TapScript(5, "Canvas/StartUI/PlayButton") + script,
        .frames = frames,
        .data = sky::test::TutorialSeenDataDir(dir),
        .levels = levels,
    });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Events("error").empty()) << nlohmann::json(run.Events("error")).dump();
    return run;
}

double DistanceToSentry(const nlohmann::json& position) {
    return std::hypot(position[0].get<double>() - kSentryX, position[2].get<double>() - kSentryZ);
}

TEST(FightRun, ASentrySeesTheVehicleFillsItsRadarAndShootsItDown) {
    const sky::test::RunResult trace = Fight("shot-down", Approach(), 1400);
    const auto flight = trace.Events("flight");
    ASSERT_FALSE(flight.empty());
    EXPECT_EQ(flight.back()["moving"], false);
    EXPECT_LT(DistanceToSentry(flight.back()["position"]), 9.0) << flight.back().dump();

    // Seen once, on the way in, and kept: the vehicle never leaves the view or the 9 units.
    const auto detected = trace.Events("enemy_detected");
    ASSERT_EQ(detected.size(), 1u) << nlohmann::json(detected).dump();
    EXPECT_EQ(detected[0]["enemy"], "Sentry1");
    EXPECT_TRUE(trace.Events("enemy_lost").empty());
    const auto filled = trace.Events("radar_filled");
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0]["enemy"], "Sentry1");
    EXPECT_NEAR(filled[0]["t"].get<double>() - detected[0]["t"].get<double>(), 1.9, 1.5 * kFrame);

    // A shot every 0.8 s once the radar is full, none before.
    const auto shots = trace.Events("shot", "owner", "Sentry1");
    ASSERT_GE(shots.size(), 20u);
    EXPECT_NEAR(shots[0]["t"].get<double>() - filled[0]["t"].get<double>(), 0.8, 1.5 * kFrame);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i]["t"].get<double>() - shots[i - 1]["t"].get<double>(), 0.8,
                    1.5 * kFrame)
            << i;
    }

    // Every bullet hurts by 5, down to 0, and the vehicle takes nothing after its wreck.
    const auto damage = trace.Events("damage", "target", "Vehicle");
    ASSERT_EQ(damage.size(), 20u) << nlohmann::json(damage).dump();
    for (std::size_t i = 0; i < damage.size(); ++i) {
        EXPECT_EQ(damage[i]["amount"], 5.0);
        EXPECT_EQ(damage[i]["health"], 100.0 - 5.0 * static_cast<double>(i + 1));
        EXPECT_GT(damage[i]["frame"].get<int>(), shots[i]["frame"].get<int>()) << i;
    }
    const auto end = trace.Events("game_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["win"], false);
    EXPECT_EQ(end[0]["frame"], damage.back()["frame"]);
    const auto fail = trace.Events("screen", "name", "failUI");
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_EQ(fail[0]["shown"], true);
    EXPECT_GE(fail[0]["frame"], end[0]["frame"]);
    EXPECT_TRUE(trace.Events("enemy_killed").empty());
}

TEST(FightRun, TheGunKillsTheSentryThatSeesTheVehicle) {
    const sky::test::RunResult trace =
        Fight("gun", Approach() + Invoke(340, "PlayerController.GainSpecialPower", 0), 700);
    const auto gun = trace.Events("shot", "owner", "Body");
    ASSERT_GE(gun.size(), 5u);
    EXPECT_GE(gun[0]["frame"], 340);

    // Five hits of 20 on the soldier's body bring its 100 to 0: killed once, bannered once.
    const auto hits = trace.Events("damage", "target", "Sentry1");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back()["health"], 0.0);
    const auto killed = trace.Events("enemy_killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["enemy"], "Sentry1");
    const int death = killed[0]["frame"];
    const auto banner = trace.Events("banner", "text", "ENEMY KILLED");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]["frame"], death);
    EXPECT_EQ(banner[0]["color"], nlohmann::json({1.0, 0.0, 0.0, 1.0}));

    // The dead sentry fires no more, and the gun, with no enemy left in range, stops too.
    for (const int frame : sky::test::FramesOf(trace.Events("shot", "owner", "Sentry1"))) {
        EXPECT_LT(frame, death);
    }
    for (const int frame : sky::test::FramesOf(gun)) {
        EXPECT_LE(frame, death);
    }
    EXPECT_LT(trace.Events("damage", "target", "Vehicle").size(), 6u);
    EXPECT_TRUE(trace.Events("game_end").empty());
}

// The named child of a level's root.
nlohmann::json& ChildNamed(nlohmann::json& parent, const std::string& name) {
    for (nlohmann::json& child : parent["children"]) {
        if (child.value("name", "") == name) {
            return child;
        }
    }
    throw std::runtime_error("no child " + name);
}

// The helicopter waits at the start, facing north; Sentry1 stands 6 units south of it, facing
// it, and the patrol is gone. The gun turns to fire backwards, past the rope end that hangs
// below the body: its shots must fly by it to the sentry.
TEST(FightRun, TheGunKillsASentryBehindTheVehicle) {
    const sky::test::RunResult trace =
        Fight("behind", Invoke(60, "PlayerController.GainSpecialPower", 0), 300,
              [](nlohmann::json& level) {
                  nlohmann::json& enemies = ChildNamed(level, "Enemies");
                  nlohmann::json& sentry = ChildNamed(enemies, "Sentry1");
                  sentry["transform"]["position"] = {0, 0, -6};
                  sentry["transform"]["rotation"] = {0, 0, 0};
                  enemies["children"].erase(1);  // the patrol
              });
    EXPECT_TRUE(trace.Events("flight").empty()) << "the vehicle never moves";
    const auto gun = trace.Events("shot", "owner", "Body");
    ASSERT_GE(gun.size(), 5u);
    const auto hits = trace.Events("damage", "target", "Sentry1");
    ASSERT_GE(hits.size(), 5u) << "shot " << gun.size() << " times";
    EXPECT_EQ(hits.back()["health"], 0.0);
    const auto killed = trace.Events("enemy_killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["enemy"], "Sentry1");
    // Five shots of 20, each 0.2 s after the last, and the flight of the fifth.
    EXPECT_LE(killed[0]["frame"].get<int>(), gun[0]["frame"].get<int>() + 4 * 12 + 60);
}

TEST(FightRun, TheShieldKeepsTheSentrysHitsOffForThreeSeconds) {
    const int press = 400;
    const sky::test::RunResult trace =
        Fight("shield",
              Approach() + Invoke(390, "PlayerController.GainSpecialPower", 2) +
                  sky::test::TapScript(press, "Canvas/InGameUI/ShieldButton"),
              900);
    ASSERT_EQ(trace.Events("banner", "text", "SHIELD ACTIVATED").size(), 1u);
    const auto shots = sky::test::FramesOf(trace.Events("shot", "owner", "Sentry1"));
    const auto damage = sky::test::FramesOf(trace.Events("damage", "target", "Vehicle"));
    const int shieldEnd = press + 180;
    int shieldedShots = 0;
    for (const int frame : shots) {
        shieldedShots += frame > press && frame < shieldEnd - 30 ? 1 : 0;
    }
    EXPECT_GE(shieldedShots, 3) << "the sentry goes on shooting at the shield";
    for (const int frame : damage) {
        EXPECT_TRUE(frame <= press + 1 || frame >= shieldEnd) << frame;
    }
    int before = 0;
    int after = 0;
    for (const int frame : damage) {
        before += frame <= press ? 1 : 0;
        after += frame >= shieldEnd ? 1 : 0;
    }
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1) << "hits hurt again once the shield is gone";
}

TEST(FightRun, TheBombKillsTheSentryWithinSixUnitsTwoSecondsAfterTheDrop) {
    const int press = 610;
    const sky::test::RunResult trace =
        Fight("bomb",
              CloseIn() + Invoke(600, "PlayerController.GainSpecialPower", 3) +
                  sky::test::TapScript(press, "Canvas/InGameUI/BombButton"),
              800);
    const auto flight = trace.Events("flight");
    ASSERT_FALSE(flight.empty());
    EXPECT_LT(DistanceToSentry(flight.back()["position"]), 5.0) << flight.back().dump();

    const auto killed = trace.Events("enemy_killed");
    ASSERT_EQ(killed.size(), 1u) << "the patrol across the level is out of reach";
    EXPECT_EQ(killed[0]["enemy"], "Sentry1");
    const int frame = killed[0]["frame"];
    EXPECT_GE(frame, press + 120);
    EXPECT_LE(frame, press + 122);
    const auto blast = trace.Events("damage", "target", "Sentry1");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]["amount"], 100.0);
    // The fuse hisses from the drop; the blast sounds when it goes off.
    const auto fuse = trace.Events("sound", "name", "bomb_fuse");
    const auto boom = trace.Events("sound", "name", "bomb_blast");
    ASSERT_EQ(fuse.size(), 1u);
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_LE(fuse[0]["frame"].get<int>() - press, 2);
    EXPECT_EQ(boom[0]["frame"], frame);
}

}  // namespace
