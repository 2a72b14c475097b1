// Plays the first run's tutorial headless: its pages after Play, closed by taps, the flag that
// keeps it off in later runs, and a screenshot of a page with its window.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlay = R"({"frame": 10, "tap": "Canvas/StartUI/PlayButton"})"
                          "\n";
// The three rescue pages, closed in turn: anywhere, inside the marker's window, anywhere.
const std::string kCloseRescuePages =
    R"({"frame": 100, "tap": "Tutorial/TutorialCanvas/TutorialPanel/FullscreenClose"})"
    "\n"
    R"({"frame": 105, "tap": "Tutorial/TutorialCanvas/TutorialPanel/Window/AreaClose"})"
    "\n"
    R"({"frame": 110, "tap": "Tutorial/TutorialCanvas/TutorialPanel/FullscreenClose"})"
    "\n";

class TutorialRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sky::test::FreshTestDir("tutorial-");
        fs::create_directories(dir / "data");
    }
    nlohmann::json Settings() const {
        std::ifstream in(dir / "data" / "settings.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir;
};

TEST_F(TutorialRuns, AFreshRunPausesForTheRescuePagesOneSecondAfterPlay) {
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir, .script = kPlay + kCloseRescuePages, .frames = 200});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json play = run.First("state", "state", "InGame");
    const std::vector<nlohmann::json> pages = run.Events("tutorial_page");
    ASSERT_FALSE(play.is_null()) << run.output;
    ASSERT_EQ(pages.size(), 3u) << run.output;
    EXPECT_NEAR(pages[0]["rt"].get<double>() - play["rt"].get<double>(), 1.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(pages[0]["text"].get<std::string>().rfind("Hostages need your help!", 0), 0u);
    EXPECT_EQ(pages[1]["target"], "MoveTarget") << "the window on the aim marker";
    // A tap presses on its frame and releases (clicks) on the next.
    EXPECT_EQ(pages[1]["frame"], 101);
    EXPECT_EQ(pages[2]["frame"], 106);

    const nlohmann::json paused = run.First("state", "state", "Paused");
    ASSERT_FALSE(paused.is_null());
    EXPECT_EQ(paused["frame"], pages[0]["frame"]) << "the page freezes the game at once";
    EXPECT_EQ(run.Events("state").back()["state"], "InGame");
    EXPECT_EQ(run.Events("state").back()["frame"], 111) << "the last tap resumes play";
    const nlohmann::json fullSpeed = run.Events("time_scale").back();
    EXPECT_EQ(fullSpeed["value"], 1.0);
    EXPECT_NEAR(fullSpeed["rt"].get<double>() - pages[2]["rt"].get<double>() -
                    5.0 / 60.0,  // the last page was closed five frames after it opened
                1.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(TutorialRuns, AfterTheNextLevelLoadTheTutorialNeverShowsAgain) {
    const sky::test::RunResult first = sky::test::PlayGame(
        {.dir = dir,
         .script = kPlay + kCloseRescuePages +
                   R"({"frame": 130, "invoke": "GameManager.EndGame", "arg": true})"
                   "\n"
                   R"({"frame": 160, "tap": "Canvas/WinScreen/WinUI/NextButton"})"
                   "\n",
         .frames = 220});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json stored = first.First("setting_written", "key", "Tutorial");
    const nlohmann::json next = first.First("level_loaded", "type", "NextLevel");
    ASSERT_FALSE(stored.is_null()) << first.output;
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(stored["value"], 1);
    EXPECT_EQ(stored["frame"], next["frame"]);

    // Back to the first level, as a player starting over would find it, twice.
    for (int again = 0; again < 2; ++again) {
        nlohmann::json settings = Settings();
        settings["Level"] = 0;
        std::ofstream(dir / "data" / "settings.json") << settings.dump();
        const sky::test::RunResult later =
            sky::test::PlayGame({.dir = dir, .script = kPlay, .frames = 200});
        ASSERT_EQ(later.exitCode, 0) << later.output;
        EXPECT_EQ(later.Events("level_loaded").at(0)["template"], "levels/level01.json");
        EXPECT_TRUE(later.Events("tutorial_page").empty()) << later.output;
        EXPECT_TRUE(later.First("state", "state", "Paused").is_null());
        EXPECT_EQ(Settings()["Tutorial"], 1);
    }
}

// The vehicle broken by a hit and Retry pressed, all within the second after Play: the rescue
// pages still open on time, over the retried level, the marker page framing that level's live
// marker; the retried level then plays.
TEST_F(TutorialRuns, ARetryWithinTheFirstSecondStillShowsTheRescuePagesOverTheRetriedLevel) {
    const sky::test::RunResult run = sky::test::PlayGame(
        {.dir = dir,
         .script = kPlay +
                   R"({"frame": 26, "invoke": "PlayerController.ApplyDamage", "args": [100, null]})"
                   "\n"
                   R"({"frame": 40, "tap": "Canvas/FailScreen/FailUI/RetryButton"})"
                   "\n" +
                   kCloseRescuePages +
                   R"({"frame": 130, "tap": "Canvas/StartUI/PlayButton"})"
                   "\n",
         .frames = 200});
    ASSERT_EQ(run.exitCode, 0) << run.output;  // every tap found its page's close area
    const nlohmann::json play = run.First("state", "state", "InGame");
    const nlohmann::json lost = run.First("game_end", "win", false);
    const nlohmann::json retried = run.First("level_loaded", "type", "Restart");
    const std::vector<nlohmann::json> pages = run.Events("tutorial_page");
    ASSERT_FALSE(play.is_null()) << run.output;
    ASSERT_FALSE(lost.is_null()) << run.output;
    ASSERT_FALSE(retried.is_null()) << run.output;
    EXPECT_EQ(run.First("damage", "health", 0.0)["frame"], lost["frame"]) << "the vehicle's death";
    EXPECT_LT(retried["rt"].get<double>() - play["rt"].get<double>(), 1.0);

    ASSERT_EQ(pages.size(), 3u) << run.output;
    EXPECT_GT(pages[0]["frame"], retried["frame"]);
    EXPECT_NEAR(pages[0]["rt"].get<double>() - play["rt"].get<double>(), 1.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(pages[1]["target"], "MoveTarget") << pages[1].dump();
    EXPECT_FALSE(pages[0].contains("target"));
    EXPECT_EQ(run.First("setting_written", "key", "Tutorial")["frame"], retried["frame"]);
    EXPECT_TRUE(run.Events("error").empty()) << run.output;

    const std::vector<nlohmann::json> states = run.Events("state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["state"], "InGame");
    EXPECT_GT(states.back()["frame"], 130) << "the retried level's Play began its play";
}

// A page with a window: the same frozen frame under the first page (everything dimmed) and
// under the second (a window on the aim marker), taken offscreen.
TEST_F(TutorialRuns, AScreenshotShowsThePageWithItsWindow) {
    std::ofstream(dir / "in.jsonl")
        << kPlay
        << R"({"frame": 95, "tap": "Tutorial/TutorialCanvas/TutorialPanel/FullscreenClose"})"
        << "\n";
    std::vector<unsigned char> shots[2];
    int at[2] = {90, 100};
    for (int i = 0; i < 2; ++i) {
        const fs::path png = dir / ("page" + std::to_string(i) + ".png");
        const sky::test::RunResult run = sky::test::RunSkyhook(
            "--screenshot " + png.string() + " --at-frame " + std::to_string(at[i]) +
            " --skip-logo --input " + (dir / "in.jsonl").string() + " --data-dir " +
            (dir / ("data" + std::to_string(i))).string());
        if (run.exitCode == 1 && run.output.find("cannot render") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL here: " << run.output;
        }
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(width, 540);
        ASSERT_EQ(height, 960);
        shots[i].assign(pixels, pixels + width * height * 3);
        stbi_image_free(pixels);
    }
    // Pixels the window lets through undimmed: much brighter than under the first page, and
    // coloured (the text is white, grey at its edges).
    int lit = 0;
    int left = 540;
    int right = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            const unsigned char* dim = &shots[0][(y * 540 + x) * 3];
            const unsigned char* open = &shots[1][(y * 540 + x) * 3];
            const int gain = (open[0] + open[1] + open[2]) - (dim[0] + dim[1] + dim[2]);
            const int spread =
                std::max({open[0], open[1], open[2]}) - std::min({open[0], open[1], open[2]});
            if (gain > 90 && spread > 40) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The window is 380 reference units across: 190 pixels on a 540-pixel screen.
    EXPECT_GT(lit, 15000) << "no window";
    EXPECT_LT(right - left, 230) << "the window is not one clear disc";
    const unsigned char* corner0 = &shots[0][(950 * 540 + 10) * 3];
    const unsigned char* corner1 = &shots[1][(950 * 540 + 10) * 3];
    EXPECT_EQ(corner0[1], corner1[1]) << "outside the window both pages dim alike";
}

}  // namespace
