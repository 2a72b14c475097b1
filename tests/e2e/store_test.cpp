// Runs the game headless on a data directory whose settings file is damaged or odd, and checks
// that the progress is never lost unseen: refused files are kept, reported and left in peace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_skyhook.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, which fails a comparison with the expected text. Not for the FIFO: opening one to
// read blocks until a writer comes.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes the data directory before the game runs, so that each test can plant its own settings file
// there first. Runs given the same dir share that file.
class StoreRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sky::test::FreshTestDir("store-");
        fs::create_directories(dir / "data");
    }
    fs::path Settings() const { return dir / "data" / "settings.json"; }
    fs::path dir;
};

TEST_F(StoreRuns, AWronglyTypedBalanceIsKeptAsideAndReportedNotResetUnseen) {
    // Level is valid here and only Money has the wrong type, which shows whether one bad field
    // refuses the whole file.
    const std::string damaged = "{\"Level\": 2, \"Money\": \"lots\"}";
    std::ofstream(Settings()) << damaged;
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir, .frames = 3, .withErrors = true});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<nlohmann::json> errors = run.Events("error");
    ASSERT_EQ(errors.size(), 1u) << run.output;
    const std::string message = errors[0]["message"];
    // rfind from position 0 matches only at the start, so the message may go on after this prefix.
    EXPECT_EQ(message.rfind(Settings().string() + ": unusable: /Money: expected a whole number", 0),
              0u)
        << message;
    EXPECT_EQ(ReadBytes(Settings().string() + ".corrupt-1"), damaged);
    // The run starts from level 0, not 2: nothing is salvaged from the refused file.
    EXPECT_EQ(run.Events("level_loaded").at(0)["level"], 0);
}

TEST_F(StoreRuns, AFifoInPlaceOfTheSettingsFileNeitherHangsTheStartNorIsTouched) {
    // Opening a FIFO for reading with no writer at the other end blocks, so a plain read of the
    // settings would never return.
    ASSERT_EQ(::mkfifo(Settings().c_str(), 0644), 0);
    const sky::test::RunResult run =
        sky::test::PlayGame({.dir = dir,
                             .script = sky::test::TapScript(10, "Canvas/StartUI/PlayButton"),
                             .frames = 30,
                             .withErrors = true});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Events("error").size(), 1u) << run.output;
    EXPECT_NE(run.output.find(Settings().string() + ": is a FIFO, not a regular file"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(run.Events("setting_written").empty()) << "the run's writes are kept in memory";
    // The type is asked for without opening the file, so the check itself cannot hang.
    EXPECT_EQ(fs::symlink_status(Settings()).type(), fs::file_type::fifo);
    // The one entry is the FIFO itself, so there is no .corrupt-1 copy and no leftover temporary
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 1)
        << "nothing is added beside it";
}

TEST_F(StoreRuns, TheLevelCountStopsAtItsLargestInsteadOfFallingBackToTheFirstLevel) {
    // 2147483647 is INT_MAX, so counting one more level would overflow. Tutorial 1 keeps the
    // tutorial's pages from pausing the scripted run.
    std::ofstream(Settings()) << "{\"Level\": 2147483647, \"Tutorial\": 1}";
    const sky::test::RunResult won = sky::test::PlayGame(
        {.dir = dir,
         .script = "{\"frame\": 10, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
                   "{\"frame\": 40, \"invoke\": \"GameManager.EndGame\", \"arg\": true}\n"
                   "{\"frame\": 70, \"tap\": \"Canvas/WinScreen/WinUI/NextButton\"}\n",
         .frames = 100,
         .withErrors = true});
    ASSERT_EQ(won.exitCode, 0) << won.output;
    const std::vector<nlohmann::json> loads = won.Events("level_loaded");
    // One load at the start and one from the Next button.
    ASSERT_EQ(loads.size(), 2u) << won.output;
    EXPECT_EQ(loads[1]["type"], "NextLevel");
    EXPECT_EQ(loads[1]["level"], INT_MAX);
    EXPECT_TRUE(won.Events("error").empty()) << won.output;

    // The second run starts from what the first one stored, so this checks the saved count and not
    // just the one in memory.
    const sky::test::RunResult next =
        sky::test::PlayGame({.dir = dir, .frames = 3, .withErrors = true});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.Events("level_loaded").at(0)["level"], INT_MAX);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(Settings()))["Level"], INT_MAX);
}

}  // namespace
