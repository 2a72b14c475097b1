// Runs the skyhook executable headless and reads what it prints and traces.
#include <gtest/gtest.h>

#include "support/run_skyhook.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using sky::test::RunResult;
using sky::test::RunSkyhook;
using sky::test::RunSkyhookWithEnvironment;

std::filesystem::path TempDir(const std::string& name) {
    return sky::test::FreshTempDir(name);
}

TEST(Executable, AHeadlessRunTracesItsSceneAndEnds) {
    const auto dir = TempDir("scene");
    const RunResult run =
        RunSkyhook("--headless --frames 120 --trace - --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto line = nlohmann::json::parse(run.output.substr(0, run.output.find('\n')));
    EXPECT_EQ(line["ev"], "scene_loaded");
    EXPECT_EQ(line["frame"], 0);
}

// The README's first headless example, run as it stands there, shows the game scene's first
// level rather than the logo.
TEST(Executable, TheReadmesHeadlessExampleOpensTheFirstLevel) {
    std::ifstream readme(std::string(SKYHOOK_TEST_DATA) + "/../../README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    const std::string marker = "- `skyhook --headless";
    std::string line;
    while (std::getline(readme, line) && line.rfind(marker, 0) != 0) {
    }
    ASSERT_EQ(line.rfind(marker, 0), 0u) << "no headless example in the README";
    const std::size_t start = line.find("--headless");
    const std::string arguments = line.substr(start, line.find('`', start) - start);
    const auto dir = TempDir("readme");
    const RunResult run = RunSkyhook(arguments + " --data-dir " + dir.string(), false);
    ASSERT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find("\"scene\":\"game\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"ev\":\"level_loaded\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\"scene\":\"logo\""), std::string::npos) << run.output;
}

TEST(Executable, BadCommandLinesExitWithTwoAndBadScriptsWithThree) {
    const auto dir = TempDir("bad");
    RunResult run = RunSkyhook("--frames nine");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: skyhook"), std::string::npos);

    std::ofstream(dir / "in.jsonl") << "{\"frame\": 1, \"pointer\": \"sideways\"}\n";
    run = RunSkyhook("--headless --input " + (dir / "in.jsonl").string() + " --data-dir " +
                     dir.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("in.jsonl: line 1: \"pointer\" must be"), std::string::npos)
        << run.output;
}

// Without a display, or with one that does not answer, a windowed run says so and stops
// instead of running where nobody can see it.
TEST(Executable, AWindowedRunWithoutAWorkingDisplayStopsWithOne) {
    if (std::filesystem::exists("/tmp/.X11-unix/X93")) {
        GTEST_SKIP() << "an X server listens on display :93 here";
    }
    const auto dir = TempDir("display");
    const std::string arguments = "--frames 5 --data-dir " + dir.string();
    const struct {
        const char* environment;
        const char* message;
    } cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "there is no display"},
        {"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:93",
         "the display does not answer (DISPLAY=:93)"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunSkyhookWithEnvironment(c.environment, arguments);
        EXPECT_EQ(run.exitCode, 1) << c.environment << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(Executable, ARecordedSessionReplaysTheSameTrace) {
    const auto dir = TempDir("record");
    std::ofstream(dir / "in.jsonl")
        << "{\"frame\": 2, \"pointer\": \"down\", \"x\": 10, \"y\": 20}\n"
           "{\"frame\": 5, \"invoke\": \"Missing.Operation\"}\n"
           "{\"frame\": 6, \"pointer\": \"up\"}\n";
    const std::string common = " --headless --frames 10 --data-dir " + dir.string();
    const RunResult first = RunSkyhook("--input " + (dir / "in.jsonl").string() + " --record " +
                                       (dir / "rec.jsonl").string() + " --trace - " + common);
    const RunResult replay =
        RunSkyhook("--input " + (dir / "rec.jsonl").string() + " --trace - " + common);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, replay.output);
    EXPECT_NE(first.output.find("\"frame\":5"), std::string::npos);
}

}  // namespace

namespace {

TEST(Executable, ABrokenLevelFolderStopsWithItsMessage) {
    const auto dir = TempDir("levels");
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level01.json") << "{\"name\": \"L\", \"layer\": \"Nowhere\"}";
    const RunResult run = RunSkyhook("--headless --frames 5 --levels " + (dir / "levels").string() +
                                     " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("level01.json: /layer: "), std::string::npos) << run.output;
}

TEST(Executable, TheSceneOptionOpensANamedSceneOrStops) {
    const auto dir = TempDir("scenes");
    RunResult run =
        RunSkyhook("--headless --frames 2 --trace - --scene game --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\":\"game\""), std::string::npos) << run.output;
    run = RunSkyhook("--headless --frames 2 --scene nowhere --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 3);
    // The build order first, then the other scenes by name.
    EXPECT_NE(run.output.find("scenes/nowhere.json: no such scene; the scenes are logo, game, "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(", pawns, showcase"), std::string::npos) << run.output;
}

}  // namespace
