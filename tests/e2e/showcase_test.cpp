// Runs the skyhook executable on the showcase scene: headless for five seconds, and rendered
// offscreen (when OpenGL is there) at two moments to see that its objects move.
#include <gtest/gtest.h>

#include "support/run_skyhook.h"

#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using sky::test::RunResult;
using sky::test::RunSkyhook;

using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;

// Asking for three channels gives packed RGB bytes whether or not the PNG has alpha. A file that
// cannot be read gives a null pointer, which the caller checks before using the sizes.
Pixels LoadRgb(const std::filesystem::path& png, int& width, int& height) {
    int channels = 0;
    return Pixels(stbi_load(png.string().c_str(), &width, &height, &channels, 3), stbi_image_free);
}

TEST(Showcase, RunsHeadlessForFiveSecondsWithoutAnError) {
    const auto dir = sky::test::FreshTempDir("showcase");
    const RunResult run =
        RunSkyhook("--headless --scene showcase --seconds 5 --trace - --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.log, "") << "every line is a trace event";
    // front() on an empty vector is undefined, so an empty trace has to end the test here.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "scene_loaded");
    EXPECT_EQ(run.trace.front()["scene"], "showcase");
    EXPECT_TRUE(run.Events("error").empty()) << run.output;
}

TEST(Showcase, ItsObjectsMoveBetweenTwoRenderedFrames) {
    const auto dir = sky::test::FreshTempDir("showcase-frames");
    int width[2] = {0, 0};
    int height[2] = {0, 0};
    // The deleter is a function pointer, so Pixels has no default constructor and each slot starts
    // as an explicit null.
    Pixels frames[2] = {Pixels(nullptr, stbi_image_free), Pixels(nullptr, stbi_image_free)};
    const int at[2] = {20, 95};
    for (int i = 0; i < 2; ++i) {
        const auto png = dir / ("frame" + std::to_string(at[i]) + ".png");
        const RunResult run =
            RunSkyhook("--scene showcase --screenshot " + png.string() + " --at-frame " +
                       std::to_string(at[i]) + " --data-dir " + dir.string());
        // Only exit code 1 together with this text skips the test; any other failure reaches the
        // assertion below.
        if (run.exitCode == 1 && run.output.find("cannot render") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL here: " << run.output;
        }
        ASSERT_EQ(run.exitCode, 0) << run.output;
        frames[i] = LoadRgb(png, width[i], height[i]);
        ASSERT_NE(frames[i], nullptr) << "not a readable PNG";
    }
    // The byte count is taken from the first image but indexes both buffers, so a smaller second
    // image would be read past its end.
    ASSERT_EQ(width[0], width[1]);
    ASSERT_EQ(height[0], height[1]);
    const std::size_t count = static_cast<std::size_t>(width[0]) * height[0] * 3;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        const stbi_uc* a = frames[0].get() + i;
        const stbi_uc* b = frames[1].get() + i;
        changed += (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ? 1 : 0;
    }
    // The swinging ball alone covers a few thousand pixels; the sky and ground stay.
    EXPECT_GT(changed, 2000u);
    // count is in bytes, three a pixel: an image of 540 by 960 has 1555200 bytes, 518400 pixels
    // and a limit of 259200, so a picture that changes as a whole fails.
    EXPECT_LT(changed, count / 3 / 2);
}

}  // namespace
