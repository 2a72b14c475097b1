// Every file of tests/data/bad must be refused, read as a whole level, with the message in the
// .expect file beside it, and leave nothing cached; every file of tests/data/good must load.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"

namespace sky::test {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST_F(DataTest, EveryBadFileGivesItsMessage) {
    const std::filesystem::path folder = TestData() / "bad";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::filesystem::path expectFile = file;
        expectFile.replace_extension(".expect");
        std::string expected = ReadText(expectFile);
        while (!expected.empty() && expected.back() == '\n') {
            expected.pop_back();
        }
        EXPECT_FALSE(expected.empty()) << "no message for " << file;
        const std::string label = "bad/" + file.filename().string();
        EXPECT_EQ(LevelError(ReadText(file), label), expected) << label;
        EXPECT_EQ(assets.loadedCount(), 0u) << label;
    }
}

TEST_F(DataTest, EveryGoodFileLoads) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestData() / "good")) {
        const std::string label = "good/" + entry.path().filename().string();
        EXPECT_EQ(LevelError(ReadText(entry.path()), label), "") << label;
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace sky::test
