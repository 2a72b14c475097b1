// Wins a level headless with each vehicle from an input script: drag to a chest and hover
// (0.25 s) until it opens, then its power reaches the vehicle 1.9 s later; drag on to each of
// two hostages and hover (3 s) until the rope or the beam takes it, an icon is marked and the
// banner says so; the last one wins the level at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
    std::ostringstream script;
    script << "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n";
    for (int start : kDragStarts) {
        int y = 700;
        script << "{\"frame\": " << start << ", \"pointer\": \"down\", \"x\": 270, \"y\": " << y
               << "}\n";
        for (int i = 1; i <= kDragFrames; ++i) {
            y -= 20;
            script << "{\"frame\": " << start + i
                   << ", \"pointer\": \"move\", \"x\": 270, \"y\": " << y << "}\n";
        }
        script << "{\"frame\": " << start + kDragFrames + 1 << ", \"pointer\": \"up\"}\n";
    }
    return script.str();
}

struct RescueRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string output;

    const nlohmann::json* Find(const std::string& ev, std::size_t nth = 0) const {
        for (const auto& line : trace) {
            if (line["ev"] == ev && nth-- == 0) {
                return &line;
            }
        }
        return nullptr;
    }
    std::size_t Count(const std::string& ev) const {
        std::size_t count = 0;
        for (const auto& line : trace) {
            count += line["ev"] == ev ? 1 : 0;
        }
        return count;
    }
};

RescueRun Play(const std::string& vehicle) {
    const auto dir = sky::test::FreshTempDir("rescue-" + vehicle);
    std::ofstream(dir / "rescue.jsonl") << RescueScript();
    const std::string levels = std::string(SKYHOOK_TEST_DATA) + "/rescue/" + vehicle;
    const auto result =
        sky::test::RunSkyhook("--headless --skip-logo --frames 900 --trace - --levels " + levels +
                                  " --input " + (dir / "rescue.jsonl").string() + " --data-dir " +
                                  sky::test::TutorialSeenDataDir(dir).string(),
                              false);
    RescueRun run;
    run.exitCode = result.exitCode;
    run.output = result.output;
    run.trace = sky::test::TraceEvents(result.output);
    return run;
}

double T(const nlohmann::json* line) {
    return line != nullptr ? (*line)["t"].get<double>() : -1.0;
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
    const RescueRun run = Play(c.vehicle);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count("error"), 0u) << run.output;

    // The chest: opened once, its power 1.9 s later.
    ASSERT_EQ(run.Count("chest_collected"), 1u) << run.output;
    const auto* chest = run.Find("chest_collected");
    EXPECT_EQ((*chest)["reward"], c.reward);
    const auto* power = run.Find("power_gained");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ((*power)["reward"], c.reward);
    EXPECT_NEAR(T(power) - T(chest), 1.9, 2 * kFrame);
    const auto* powerBanner = run.Find("banner");
    ASSERT_NE(powerBanner, nullptr);
    EXPECT_EQ((*powerBanner)["text"], c.powerBanner);

    // Each hostage: counted after at least 3 s of hovering, announced when it arrives.
    ASSERT_EQ(run.Count("hostage_collected"), 2u) << run.output;
    ASSERT_EQ(run.Count("hostage_saved"), 2u) << run.output;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* taken = run.Find("hostage_collected", i);
        EXPECT_EQ((*taken)["remaining"], 1 - static_cast<int>(i));
        const double dragEnded = (kDragStarts[i + 1] + kDragFrames + 1) * kFrame;
        EXPECT_GE(T(taken) - dragEnded, 3.0);
        const auto* saved = run.Find("hostage_saved", i);
        EXPECT_NEAR(T(saved) - T(taken), c.rescueSeconds, 2 * kFrame);
        const auto* banner = run.Find("banner", i + 1);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ((*banner)["text"], "HOSTAGE SAVED");
        EXPECT_EQ((*banner)["color"], nlohmann::json::array({0.0, 1.0, 0.0, 1.0}));
    }

    // The last one wins at once, before its own rescue has finished.
    ASSERT_EQ(run.Count("game_end"), 1u);
    const auto* end = run.Find("game_end");
    EXPECT_EQ((*end)["win"], true);
    EXPECT_EQ((*end)["frame"], (*run.Find("hostage_collected", 1))["frame"]);
    EXPECT_LT(T(end), T(run.Find("hostage_saved", 1)));
}

INSTANTIATE_TEST_SUITE_P(
    EachVehicle, RescueRuns,
    ::testing::Values(VehicleCase{"helicopter", "Gun", "SPECIAL POWER: GUN", 0.4},
                      VehicleCase{"saucer", "Health", "HEALTH INCREASED", 0.8}),
    [](const auto& info) { return std::string(info.param.vehicle); });

}  // namespace
