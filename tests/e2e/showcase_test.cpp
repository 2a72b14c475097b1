// Runs the skyhook executable on the showcase scene: headless for five seconds, and rendered
// offscreen (when OpenGL is there) at two moments to see that its objects move.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunSkyhook(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " +
                                std::string(SKYHOOK_EXE) + " " + arguments + " 2>&1";
    RunResult result{-1, {}};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("skyhook-e2e-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;

Pixels LoadRgb(const std::filesystem::path& png, int& width, int& height) {
    int channels = 0;
    return Pixels(stbi_load(png.string().c_str(), &width, &height, &channels, 3), stbi_image_free);
}

TEST(Showcase, RunsHeadlessForFiveSecondsWithoutAnError) {
    const auto dir = TempDir("showcase");
    const RunResult run =
        RunSkyhook("--headless --scene showcase --seconds 5 --trace - --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto first = nlohmann::json::parse(line);
    EXPECT_EQ(first["ev"], "scene_loaded");
    EXPECT_EQ(first["scene"], "showcase");
    while (std::getline(lines, line)) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << "not a trace line: " << line;
        EXPECT_NE(event["ev"], "error") << line;
    }
}

TEST(Showcase, ItsObjectsMoveBetweenTwoRenderedFrames) {
    const auto dir = TempDir("showcase-frames");
    int width[2] = {0, 0};
    int height[2] = {0, 0};
    Pixels frames[2] = {Pixels(nullptr, stbi_image_free), Pixels(nullptr, stbi_image_free)};
    const int at[2] = {20, 95};
    for (int i = 0; i < 2; ++i) {
        const auto png = dir / ("frame" + std::to_string(at[i]) + ".png");
        const RunResult run =
            RunSkyhook("--scene showcase --screenshot " + png.string() + " --at-frame " +
                       std::to_string(at[i]) + " --data-dir " + dir.string());
        if (run.exitCode == 1 && run.output.find("cannot render") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL here: " << run.output;
        }
        ASSERT_EQ(run.exitCode, 0) << run.output;
        frames[i] = LoadRgb(png, width[i], height[i]);
        ASSERT_NE(frames[i], nullptr) << "not a readable PNG";
    }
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
    EXPECT_LT(changed, count / 3 / 2);
}

}  // namespace
