// Plays the feedback effects headless from an input script: banners, coins, the information
// page, the waves, the end screen's count and the haptics switch, read back from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

TEST(FeedbackRun, BannersAreTracedAndTheSwitchSilencesHapticsUntilTurnedBackOn) {
    const auto dir = sky::test::FreshTempDir("feedback-run");
    // A run after the tutorial was seen: no page pauses the game halfway.
    const sky::test::RunResult run = sky::test::PlayGame({
        .dir = dir,
        .script =
            "{\"frame\": 5, \"tap\": \"Canvas/StartUI/HapticButton\"}\n"
            "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
            "{\"frame\": 40, \"invoke\": \"UIManager.ShowInGameInfo\", "
            "\"args\": [\"HOSTAGE SAVED\", [0, 1, 0, 1]]}\n"
            "{\"frame\": 50, \"invoke\": \"UIManager.ShowInGameInfo\", "
            "\"args\": [\"ENEMY KILLED\", [1, 0, 0, 1]]}\n"
            "{\"frame\": 60, \"invoke\": \"UIManager.SpawnMoney\", \"arg\": [0, 0, 0]}\n"
            "{\"frame\": 61, \"invoke\": \"UIManager.SpawnMoney\", \"args\": [[2, 0, 3], 5]}\n"
            "{\"frame\": 70, \"invoke\": \"UIManager.ShowInfo\", "
            "\"args\": [\"Hover to rescue\", true, 1]}\n"
            "{\"frame\": 75, \"invoke\": \"UIManager.CloseInfoPage\"}\n"
            "{\"frame\": 80, \"invoke\": \"UIManager.PlayMainScreenWaveAnimations\"}\n"
            "{\"frame\": 81, \"invoke\": \"UIManager.PlayMainScreenWaveAnimations\"}\n"
            "{\"frame\": 90, \"invoke\": \"GameManager.EndGame\", \"arg\": false}\n"
            "{\"frame\": 95, \"invoke\": \"UIManager.ShowFinalCoin\", \"arg\": 250}\n"
            "{\"frame\": 130, \"tap\": \"Canvas/FailScreen/FailUI/RetryButton\"}\n"
            "{\"frame\": 170, \"tap\": \"Canvas/StartUI/HapticButton\"}\n"
            "{\"frame\": 180, \"tap\": \"Canvas/StartUI/PlayButton\"}\n",
        .frames = 240,
        .data = sky::test::TutorialSeenDataDir(dir),
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<nlohmann::json> banners;
    for (const auto& line : run.Events("banner")) {
        banners.push_back({line["frame"], line["text"], line["color"]});
    }
    std::vector<nlohmann::json> haptics;
    for (const auto& line : run.Events("haptic")) {
        haptics.push_back({line["frame"], line["style"]});
    }
    std::vector<std::string> errors;
    for (const auto& line : run.Events("error")) {
        errors.push_back(line["message"]);
    }
    EXPECT_TRUE(errors.empty()) << nlohmann::json(errors).dump();
    EXPECT_EQ(banners, (std::vector<nlohmann::json>{
                           {40, "HOSTAGE SAVED", {0.0, 1.0, 0.0, 1.0}},
                           {50, "ENEMY KILLED", {1.0, 0.0, 0.0, 1.0}},
                       }));
    // The statistics' first health write plays before the switch is turned off; Play and the
    // fail screen play nothing while it is off; the second Play, after it was turned back on,
    // plays once its press animation ends.
    ASSERT_EQ(haptics.size(), 2u) << nlohmann::json(haptics).dump();
    EXPECT_EQ(haptics[0], nlohmann::json({0, "light"}));
    EXPECT_GT(haptics[1][0].get<int>(), 180);
    EXPECT_EQ(haptics[1][1], "medium");
}

}  // namespace
