// Wins a level headless with each vehicle from an input script: drag to a chest and hover
// (0.25 s) until it opens, then its power reaches the vehicle 1.9 s later; drag on to each of
// two hostages and hover (3 s) until the rope or the beam takes it, an icon is marked and the
// banner says so; the last one wins the level at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Each drag moves the aim marker 3.1 units ahead: the chest and the two hostages of the test
// levels stand at 3.1, 6.2 and 9.3 along the camera's view.
constexpr int kDragFrames = 20;
constexpr int kDragStarts[] = {40, 240, 520};

std::string RescueScript() {
    std::string script = sky::test::TapScript(10, "Canvas/StartUI/PlayButton");
    for (int start : kDragStarts) {
        script += sky::test::DragScript(start, 270, 700, 0, -20 * kDragFrames, kDragFrames);
    }
    return script;
}

double T(const nlohmann::json& line) {
    return line["t"].get<double>();
}

struct VehicleCase {
    const char* vehicle;
    const char* reward;
    const char* powerBanner;
    double rescueSeconds;  // from the taking to the announcement: the rope's or the beam's
};

class RescueRuns : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(RescueRuns, ALevelIsWonByAChestAndTwoHostagesTakenFromTheAir) {
    const VehicleCase& c = GetParam();
    const auto dir = sky::test::FreshTempDir(std::string("rescue-") + c.vehicle);
    const sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script = RescueScript(),
        .frames = 900,
        .data = sky::test::TutorialSeenDataDir(dir),
        .levels = std::string(SKYHOOK_TEST_DATA) + "/rescue/" + c.vehicle,
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count("error"), 0u) << run.output;

    // The chest: opened once, its power 1.9 s later.
    ASSERT_EQ(run.Count("chest_collected"), 1u) << run.output;
    const nlohmann::json chest = run.First("chest_collected");
    EXPECT_EQ(chest["reward"], c.reward);
    const nlohmann::json power = run.First("power_gained");
    ASSERT_FALSE(power.is_null());
    EXPECT_EQ(power["reward"], c.reward);
    EXPECT_NEAR(T(power) - T(chest), 1.9, 2 * kFrame);
    const std::vector<nlohmann::json> banners = run.Events("banner");
    ASSERT_FALSE(banners.empty());
    EXPECT_EQ(banners[0]["text"], c.powerBanner);

    // Each hostage: counted after at least 3 s of hovering, announced when it arrives.
    ASSERT_EQ(run.Count("hostage_collected"), 2u) << run.output;
    ASSERT_EQ(run.Count("hostage_saved"), 2u) << run.output;
    const std::vector<nlohmann::json> taken = run.Events("hostage_collected");
    const std::vector<nlohmann::json> saved = run.Events("hostage_saved");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(taken[i]["remaining"], 1 - static_cast<int>(i));
        const double dragEnded = (kDragStarts[i + 1] + kDragFrames + 1) * kFrame;
        EXPECT_GE(T(taken[i]) - dragEnded, 3.0);
        EXPECT_NEAR(T(saved[i]) - T(taken[i]), c.rescueSeconds, 2 * kFrame);
        ASSERT_GT(banners.size(), i + 1);
        EXPECT_EQ(banners[i + 1]["text"], "HOSTAGE SAVED");
        EXPECT_EQ(banners[i + 1]["color"], nlohmann::json::array({0.0, 1.0, 0.0, 1.0}));
    }

    // The last one wins at once, before its own rescue has finished.
    ASSERT_EQ(run.Count("game_end"), 1u);
    const nlohmann::json end = run.First("game_end");
    EXPECT_EQ(end["win"], true);
    EXPECT_EQ(end["frame"], taken[1]["frame"]);
    EXPECT_LT(T(end), T(saved[1]));
}

INSTANTIATE_TEST_SUITE_P(
    EachVehicle, RescueRuns,
    ::testing::Values(VehicleCase{"helicopter", "Gun", "SPECIAL POWER: GUN", 0.4},
                      VehicleCase{"saucer", "Health", "HEALTH INCREASED", 0.8}),
    [](const auto& info) { return std::string(info.param.vehicle); });

}  // namespace
