// How a run ends: outputs that would destroy an input are refused, outputs that cannot be
// written are said and fail the run, a stopping signal still closes the files whole, and a run
// that caught errors does not exit as if all went well.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;
using sky::test::RunResult;
using sky::test::RunSkyhook;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* kScript = "{\"frame\": 2, \"pointer\": \"down\", \"x\": 270, \"y\": 480}\n";

TEST(RunEnd, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    const fs::path dir = sky::test::FreshTestDir("end_");
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "in.jsonl") << kScript;
    const std::string settings = "{\"Level\": 3, \"Money\": 120}\n";
    std::ofstream(dir / "data" / "settings.json") << settings;
    fs::copy_file(fs::path(SKYHOOK_TEST_DATA) / "../../assets/levels" / "level01.json",
                  dir / "levels" / "level01.json");
    const std::string level = Read(dir / "levels" / "level01.json");
    fs::create_symlink(dir / "data" / "settings.json", dir / "progress-link");
    const std::string base = "--headless --skip-logo --frames 5 --input " +
                             (dir / "in.jsonl").string() + " --data-dir " +
                             (dir / "data").string() + " --levels " + (dir / "levels").string();
    struct Case {
        std::string options;
        const char* message;
    };
    const Case cases[] = {
        {"--trace " + (dir / "in.jsonl").string(), "is the input script"},
        {"--record " + (dir / "progress-link").string(), "is the settings file"},
        {"--trace " + (dir / "levels" / "level01.json").string(), "is a level file"},
        {"--screenshot " + (dir / "in.jsonl").string() + " --at-frame 1", "is the input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const RunResult run = RunSkyhook(base + " " + c.options);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(Read(dir / "in.jsonl"), kScript);
        EXPECT_EQ(Read(dir / "data" / "settings.json"), settings);
        EXPECT_EQ(Read(dir / "levels" / "level01.json"), level);
    }
    // A settings file that is not there yet is still where the run will write its progress.
    fs::remove(dir / "data" / "settings.json");
    const RunResult unwritten =
        RunSkyhook(base + " --trace " + (dir / "data" / "settings.json").string());
    EXPECT_EQ(unwritten.exitCode, 2) << unwritten.output;
}

TEST(RunEnd, AnOutputThatCannotBeWrittenFailsTheRunNamingIt) {
    const fs::path dir = sky::test::FreshTestDir("end_");
    std::ofstream(dir / "in.jsonl") << kScript;
    const std::string base = "--headless --skip-logo --frames 5 --input " +
                             (dir / "in.jsonl").string() + " --data-dir " + dir.string();
    for (const char* option : {"--trace", "--record"}) {
        SCOPED_TRACE(option);
        const RunResult run = RunSkyhook(base + " " + option + " /dev/full");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("/dev/full"), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunSkyhook(base + " --trace - >/dev/full", false).exitCode, 1)
        << "standard output that is full";
    const RunResult shot =
        RunSkyhook("--skip-logo --screenshot /dev/full --at-frame 1 --data-dir " + dir.string());
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_NE(shot.output.find("cannot save the screenshot: cannot write '/dev/full'"),
              std::string::npos)
        << shot.output;
}

// Every line of the file is a whole JSON object; the number of lines.
int WholeLines(const fs::path& path) {
    const std::string text = Read(path);
    EXPECT_FALSE(text.empty()) << path;
    EXPECT_EQ(text.back(), '\n') << path;
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << path << ": " << line;
    }
    return count;
}

TEST(RunEnd, SigtermEndsTheFrameClosesTheFilesWholeAndExitsWith143) {
    const fs::path dir = sky::test::FreshTestDir("end_");
    std::ofstream script(dir / "in.jsonl");
    script << "{\"frame\": 0, \"pointer\": \"down\", \"x\": 270, \"y\": 480}\n";
    for (int frame = 1; frame < 200000; ++frame) {
        script << "{\"frame\": " << frame << ", \"pointer\": \"move\", \"x\": " << 200 + frame % 100
               << ", \"y\": 480}\n";
    }
    script.close();
    const fs::path trace = dir / "trace.jsonl";
    // Started in the background; once its buffered trace reaches the file, it is asked to stop.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " SKYHOOK_EXE
        " --headless --skip-logo --frames 100000000 --checksum-every 1 --data-dir " +
        dir.string() + " --input " + (dir / "in.jsonl").string() + " --trace " + trace.string() +
        " --record " + (dir / "rec.jsonl").string() + " 2>/dev/null & pid=$!; while [ ! -s " +
        trace.string() + " ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done; " +
        "kill -TERM $pid; wait $pid";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_GT(WholeLines(trace), 0);
    const int recorded = WholeLines(dir / "rec.jsonl");
    EXPECT_GT(recorded, 0);
    // The recording is a script that replays.
    const RunResult replay = RunSkyhook("--headless --skip-logo --data-dir " + dir.string() +
                                        " --input " + (dir / "rec.jsonl").string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
}

TEST(RunEnd, AnOperationThatThrowsIsAFailedEventAndCaughtErrorsExitWithFive) {
    const fs::path dir = sky::test::FreshTestDir("end_");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "throws.jsonl")
        << "{\"frame\": 2, \"invoke\": \"LevelLoader.LoadLevel\", \"args\": [99, 0]}\n";
    const RunResult thrown =
        RunSkyhook("--headless --skip-logo --frames 5 --trace - --data-dir " +
                   (dir / "data").string() + " --input " + (dir / "throws.jsonl").string());
    EXPECT_EQ(thrown.exitCode, 4) << thrown.output;
    EXPECT_NE(thrown.output.find("throws.jsonl:1: invoke LevelLoader.LoadLevel: the operation "
                                 "failed"),
              std::string::npos)
        << thrown.output;

    // Progress that cannot be saved is an error caught during the run, with no script at fault:
    // a file-size limit of nothing makes every write of a file fail (even for root), and the
    // ignored SIGXFSZ turns the limit into failed writes rather than a killed process.
    std::ofstream(dir / "win.jsonl")
        << "{\"frame\": 2, \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n";
    const RunResult caught = sky::test::RunProgram(
        "/bin/sh", "",
        "-c 'trap \"\" XFSZ; ulimit -f 0; exec " + std::string(SKYHOOK_EXE) +
            " --headless --skip-logo --frames 5 --data-dir " + (dir / "data").string() +
            " --input " + (dir / "win.jsonl").string() + "'");
    EXPECT_EQ(caught.exitCode, 5) << caught.output;
    EXPECT_NE(caught.output.find("caught during the run"), std::string::npos) << caught.output;
}

}  // namespace
