// Runs the skyhook executable headless and reads what it prints and traces.
#include <gtest/gtest.h>

#include "support/run_skyhook.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using sky::test::RunResult;
using sky::test::RunSkyhook;
using sky::test::RunSkyhookWithEnvironment;

// Drives the whole program through its command line and judges it by its exit code, its output and
// the files it leaves behind. The tests share no state: each takes a temporary folder under its
// own name and writes there whatever script, settings or level it needs. The expected exit codes
// tell the endings apart: 0 for a normal end, 1 for no working display, 2 for a refused command
// line, 3 for a script, level or scene that cannot be used, and 4 for a finished run that had to
// pass over some events.
TEST(Executable, AHeadlessRunTracesItsSceneAndEnds) {
    const auto dir = sky::test::FreshTempDir("scene");
    const RunResult run =
        RunSkyhook("--headless --frames 120 --trace - --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Only the first line is parsed, so nothing may be printed ahead of the scene_loaded event.
    // Text that is not JSON makes parse throw, which fails the test.
    const auto line = nlohmann::json::parse(run.output.substr(0, run.output.find('\n')));
    EXPECT_EQ(line["ev"], "scene_loaded");
    EXPECT_EQ(line["frame"], 0);
}

// The load time of a level is on the log with --verbose, and never in the trace, which stays the
// same from run to run.
TEST(Executable, VerboseRunsLogEachLevelsLoadTime) {
    const auto dir = sky::test::FreshTempDir("verbose");
    const RunResult run = RunSkyhook(
        "--headless --skip-logo --frames 5 --verbose --trace - "
        "--data-dir " +
        dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.log.find("level 1 (levels/level01.json) loaded in "), std::string::npos)
        << run.log;
    // The measured time stands between the two texts and differs from run to run, so they are
    // searched for separately.
    EXPECT_NE(run.log.find(" ms"), std::string::npos) << run.log;
    // The search covers the whole event, keys and values alike, so even a new key such as "items"
    // would trip it.
    EXPECT_EQ(run.First("level_loaded").dump().find("ms"), std::string::npos);
}

// The README's first headless example, run as it stands there, shows the game scene's first
// level rather than the logo.
TEST(Executable, TheReadmesHeadlessExampleOpensTheFirstLevel) {
    std::ifstream readme(std::string(SKYHOOK_TEST_DATA) + "/../../README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    const std::string marker = "- `skyhook --headless";
    std::string line;
    // rfind with position 0 can match only at the start of the line, so this is a starts-with
    // test. The loop also stops at the end of the file, which is why the marker is checked again
    // below.
    while (std::getline(readme, line) && line.rfind(marker, 0) != 0) {
    }
    ASSERT_EQ(line.rfind(marker, 0), 0u) << "no headless example in the README";
    const std::size_t start = line.find("--headless");
    // Takes the text from --headless up to the closing backtick: "- `skyhook --headless --frames
    // 9` runs" would give "--headless --frames 9".
    const std::string arguments = line.substr(start, line.find('`', start) - start);
    const auto dir = sky::test::FreshTempDir("readme");
    // The example is run with nothing but a data folder added, so it must itself ask for the trace
    // and get past the logo. Editing it in the README can fail this test.
    const RunResult run = RunSkyhook(arguments + " --data-dir " + dir.string(), false);
    ASSERT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find("\"scene\":\"game\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"ev\":\"level_loaded\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\"scene\":\"logo\""), std::string::npos) << run.output;
}

TEST(Executable, BadCommandLinesExitWithTwoAndBadScriptsWithThree) {
    const auto dir = sky::test::FreshTempDir("bad");
    RunResult run = RunSkyhook("--frames nine");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: skyhook"), std::string::npos);

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it. The other input files here are written the same way.
    std::ofstream(dir / "in.jsonl") << "{\"frame\": 1, \"pointer\": \"sideways\"}\n";
    run = RunSkyhook("--headless --input " + (dir / "in.jsonl").string() + " --data-dir " +
                     dir.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("in.jsonl: line 1: \"pointer\" must be"), std::string::npos)
        << run.output;

    std::ofstream(dir / "names.jsonl") << "{\"frame\": 1, \"pointer\": \"up\"}\n"
                                          "{\"frame\": 2, \"invoke\": \"Nope.Go\"}\n";
    run = RunSkyhook("--headless --input " + (dir / "names.jsonl").string() + " --data-dir " +
                     dir.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("names.jsonl: line 2: unknown component type \"Nope\""),
              std::string::npos)
        << run.output;

    // The folder "none" is never created. A missing folder counts as a bad command line (2), while
    // a folder holding a broken level ends with 3.
    run = RunSkyhook("--headless --frames 2 --levels " + (dir / "none").string() + " --data-dir " +
                     dir.string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--levels needs a folder"), std::string::npos) << run.output;
}

// These events are well formed and name a known component type, so the script is accepted and they
// fail only when their frame comes. That sets them apart from the unknown type "Nope", which is
// refused on reading with 3.
TEST(Executable, AScriptWhoseEventsCannotBeAppliedRunsToItsEndAndExitsWithFour) {
    const auto dir = sky::test::FreshTempDir("failing-events");
    std::ofstream(dir / "in.jsonl")
        << "{\"frame\": 2, \"tap\": \"Canvas/Nope\"}\n"
           "{\"frame\": 3, \"invoke\": \"PawnController.AttackTarget\"}\n"
           "{\"frame\": 4, \"pointer\": \"down\", \"x\": 10, \"y\": 20}\n";
    const RunResult run =
        RunSkyhook("--headless --skip-logo --frames 10 --input " + (dir / "in.jsonl").string() +
                   " --record " + (dir / "rec.jsonl").string() + " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 4);
    // The number after the file name is the line in the script, not the frame: the tap on frame 2
    // is reported as in.jsonl:1.
    for (const char* expected :
         {"in.jsonl:1: tap Canvas/Nope: the UI element does not exist",
          "in.jsonl:2: invoke PawnController.AttackTarget: no active PawnController",
          "2 events of the input script could not be applied (the first at "}) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
    // The events after the failing ones were applied, as the recording shows.
    std::ifstream recorded(dir / "rec.jsonl");
    std::string last;
    for (std::string line; std::getline(recorded, line);) {
        last = line;
    }
    // The recording is compared as exact text, so key order matters, and the coordinates written
    // as 10 and 20 come back as 10.0 and 20.0. A missing recording leaves the string empty and
    // fails here too.
    EXPECT_EQ(last, "{\"frame\":4,\"pointer\":\"down\",\"x\":10.0,\"y\":20.0}");
}

// Settings files, data folders and level files may carry bytes that are not UTF-8; the trace
// stays one valid JSON line per event and the game plays on.
TEST(Executable, NamesAndTextsThatAreNotUtf8ReachTheTraceAsValidText) {
    const auto dir = sky::test::FreshTempDir("not-utf8");
    // The byte 0xFF never occurs in UTF-8, so the folder name cannot be passed on as it is.
    const std::filesystem::path data = dir / "data\xFF";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"Level\": 2, \"n\": \"\xFF\"}";
    std::filesystem::create_directories(dir / "levels");
    // The contents are those of a shipped level, so only the file name is out of the ordinary and
    // the level must still load.
    std::filesystem::copy_file(
        std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels" / "level01.json",
        dir / "levels" / "\xFE.json");
    const RunResult run =
        RunSkyhook("--headless --skip-logo --frames 5 --trace - --levels '" +
                       (dir / "levels").string() + "' --data-dir '" + data.string() + "'",
                   false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.log, "") << "every line is a trace event";
    EXPECT_EQ(run.Count("error"), 1u) << run.output;  // the settings file, moved aside
    EXPECT_FALSE(run.First("level_loaded").is_null()) << run.output;
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which stands in the trace
    // for the single byte 0xFE of the file name.
    EXPECT_NE(run.output.find("levels/\xEF\xBF\xBD.json"), std::string::npos) << run.output;
}

// Without a display, or with one that does not answer, a windowed run says so and stops
// instead of running where nobody can see it.
TEST(Executable, AWindowedRunWithoutAWorkingDisplayStopsWithOne) {
    // The second case needs a display number that nobody serves. X servers put their socket for
    // display N at this path, so a file here means that :93 might answer.
    if (std::filesystem::exists("/tmp/.X11-unix/X93")) {
        GTEST_SKIP() << "an X server listens on display :93 here";
    }
    const auto dir = sky::test::FreshTempDir("display");
    const std::string arguments = "--frames 5 --data-dir " + dir.string();
    // The environment is written as arguments of the env command: -u removes a variable and
    // NAME=value sets one. Both cases drop WAYLAND_DISPLAY and SDL_VIDEODRIVER, since a value
    // inherited from the caller could give SDL another way to start.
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

// The first run plays the script and records it, and the second plays the recording. Both use the
// same data folder, so whatever the first run leaves there must not alter the second trace.
TEST(Executable, ARecordedSessionReplaysTheSameTrace) {
    const auto dir = sky::test::FreshTempDir("record");
    std::ofstream(dir / "in.jsonl")
        << "{\"frame\": 2, \"pointer\": \"down\", \"x\": 10, \"y\": 20}\n"
           "{\"frame\": 5, \"invoke\": \"GameManager.MakeSlowMotion\", \"args\": [1, 0.5, "
           "false]}\n"
           "{\"frame\": 6, \"pointer\": \"up\"}\n";
    const std::string common = " --headless --skip-logo --frames 10 --data-dir " + dir.string();
    const RunResult first = RunSkyhook("--input " + (dir / "in.jsonl").string() + " --record " +
                                       (dir / "rec.jsonl").string() + " --trace - " + common);
    const RunResult replay =
        RunSkyhook("--input " + (dir / "rec.jsonl").string() + " --trace - " + common);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The traces are compared byte for byte, so anything that varies between runs, such as a
    // duration, would break this if it were traced.
    EXPECT_EQ(first.output, replay.output);
    // Two traces in which the script did nothing would also be equal. This shows that the invoke
    // of frame 5 took effect, and on its own frame.
    EXPECT_NE(first.output.find("\"ev\":\"time_scale\",\"frame\":5"), std::string::npos)
        << first.output;
}

}  // namespace

namespace {

// The same level01.json is overwritten for each of three runs, and each version gets further than
// the last: an unknown layer name, a readable level without its GameManager, then a full level
// with one bad value.
TEST(Executable, ABrokenLevelFolderStopsWithItsMessage) {
    const auto dir = sky::test::FreshTempDir("levels");
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level01.json") << "{\"name\": \"L\", \"layer\": \"Nowhere\"}";
    const RunResult run = RunSkyhook("--headless --frames 5 --levels " + (dir / "levels").string() +
                                     " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("level01.json: /layer: "), std::string::npos) << run.output;

    // Readable, but without the play set: refused before anything is shown.
    std::ofstream(dir / "levels" / "level01.json") << "{}";
    const RunResult empty = RunSkyhook("--headless --skip-logo --frames 5 --levels " +
                                       (dir / "levels").string() + " --data-dir " + dir.string());
    EXPECT_EQ(empty.exitCode, 3);
    EXPECT_NE(empty.output.find("level01.json: the level has no active GameManager"),
              std::string::npos)
        << empty.output;

    // A number where a name is expected must be one of the names' values, or the level is
    // refused at load like one with an unknown name.
    std::ifstream shipped(std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels" / "level01.json");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string level((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string named = "\"rewardType\": \"Gun\"";
    // Without a match, find would return npos and the replace below would throw, so a change in
    // the shipped level's text is reported here instead.
    ASSERT_NE(level.find(named), std::string::npos);
    // Only the first match is changed, and the rest of the level stays as shipped, so the value 7,
    // outside 0 to 3, is the one thing left to refuse.
    level.replace(level.find(named), named.size(), "\"rewardType\": 7");
    std::ofstream(dir / "levels" / "level01.json") << level;
    const RunResult unnamed = RunSkyhook("--headless --skip-logo --frames 5 --levels " +
                                         (dir / "levels").string() + " --data-dir " + dir.string());
    EXPECT_EQ(unnamed.exitCode, 3);
    // The path between the file name and /rewardType depends on where the object sits in the
    // level, so the start and the end of the message are checked apart.
    EXPECT_NE(unnamed.output.find("level01.json: /"), std::string::npos) << unnamed.output;
    EXPECT_NE(
        unnamed.output.find("/rewardType: enumeration value 7 is none of Gun (0), Health (1), "
                            "Shield (2), Bomb (3)"),
        std::string::npos)
        << unnamed.output;
}

TEST(Executable, TheSceneOptionOpensANamedSceneOrStops) {
    const auto dir = sky::test::FreshTempDir("scenes");
    RunResult run =
        RunSkyhook("--headless --frames 2 --trace - --scene game --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\":\"game\""), std::string::npos) << run.output;
    run = RunSkyhook("--headless --frames 2 --scene nowhere --data-dir " + dir.string());
    // An unknown scene name ends with 3, like a level that cannot be used, and not with the 2 of a
    // malformed command line.
    EXPECT_EQ(run.exitCode, 3);
    // The build order first, then the other scenes by name.
    EXPECT_NE(run.output.find("scenes/nowhere.json: no such scene; the scenes are logo, game, "),
              std::string::npos)
        << run.output;
    // The names between "game" and "pawns" are left open, so a scene sorting there can be added
    // freely, while one sorting between "pawns" and "showcase" would break this text.
    EXPECT_NE(run.output.find(", pawns, showcase"), std::string::npos) << run.output;
}

}  // namespace
