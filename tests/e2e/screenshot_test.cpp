// Runs the skyhook executable with --screenshot under SDL's offscreen video driver (no display)
// and reads the PNG it writes.
#include <gtest/gtest.h>

#include "support/run_skyhook.h"

#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using sky::test::RunResult;
using sky::test::RunSkyhook;

// Checks both sides of the screenshot option: a valid request leaves a decodable picture of the
// expected size, and an invalid one ends with the usage text and leaves no file.
TEST(Screenshot, AFrameIsSavedAsAPngWithoutADisplay) {
    const auto dir = sky::test::FreshTempDir("screenshot");
    const auto png = dir / "out.png";
    const RunResult run = RunSkyhook("--screenshot " + png.string() +
                                     " --at-frame 5 --skip-logo --data-dir " + dir.string());
    // Both the exit code and the message must match before the test is skipped, so any other
    // failure with code 1 still fails it.
    if (run.exitCode == 1 && run.output.find("cannot render") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << run.output;
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "not a readable PNG";
    stbi_image_free(pixels);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
}

TEST(Screenshot, CommandLinesThatCannotTakeItExitWithTwo) {
    const auto dir = sky::test::FreshTempDir("screenshot-bad");
    const std::string png = (dir / "x.png").string();
    // The first entry is spelled out as std::string because a braced list in a range-for needs one
    // common type. The first two cases lack one of the paired options, and the third asks for
    // frame 9 of a 5-frame run.
    for (const std::string& arguments :
         {std::string("--at-frame 5"), "--screenshot " + png,
          "--screenshot " + png + " --at-frame 9 --frames 5",
          "--screenshot " + png + " --at-frame 90 --seconds 1 --headless"}) {
        SCOPED_TRACE(arguments);
        const RunResult run = RunSkyhook(arguments + " --data-dir " + dir.string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("usage: skyhook"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
