// Every script of tests/data/bad_scripts (cases the fuzzer found among them) must be refused
// when read, with the message in the .expect file beside it.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/errors.h"

namespace sky::app {
namespace {

// Binary mode hands the parser the file's bytes unchanged. A file that cannot be opened gives an
// empty string rather than an error, so a script without its .expect file is caught by the check
// for an empty message below.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST(BadScriptFiles, EveryOneIsRefusedWithItsMessage) {
    const std::filesystem::path folder = std::filesystem::path(SKYHOOK_TEST_DATA) / "bad_scripts";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".jsonl") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes failures appear in the same order on each run.
    std::sort(files.begin(), files.end());
    // With no scripts found, the loop below would pass without testing anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::filesystem::path expectFile = file;
        std::string expected = ReadText(expectFile.replace_extension(".expect"));
        while (!expected.empty() && expected.back() == '\n') {
            expected.pop_back();
        }
        // Parse puts this label into its messages, so it leaves out the machine's own path and the
        // .expect text fits wherever the tests run.
        const std::string label = "bad_scripts/" + file.filename().string();
        SCOPED_TRACE(label);
        EXPECT_FALSE(expected.empty()) << "no message";
        try {
            (void)InputScript::Parse(ReadText(file), label);
            ADD_FAILURE() << "read without an error";
        } catch (const DataError& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

}  // namespace
}  // namespace sky::app
