/*
 * Checks the lowest step of data loading: reading a file whole under a size limit, and parsing
 * JSON so that a repeated key is an error. Real files, a sparse file, a FIFO and a device are put
 * before ReadDataFile, and ReadError turns its exception into a string to compare. The label given
 * to the reader, not the path on disk, begins each message.
 */
#include "platform/data/data_file.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/json_file.h"
#include "support/run_skyhook.h"

namespace sky::test {
namespace {

// Returns "" when the read succeeds. The label is fixed, so expected messages do not depend on the
// temporary folder.
std::string ReadError(const std::filesystem::path& file, std::size_t maxBytes) {
    try {
        (void)ReadDataFile(file, "in.json", maxBytes);
    } catch (const DataError& error) {
        return error.what();
    }
    return "";
}

TEST(DataFile, AFileWithinItsLimitIsReadWhole) {
    const std::filesystem::path dir = FreshTestDir("data-file-");
    std::ofstream(dir / "a.json") << "{\"a\": 1}";
    // The text is exactly 8 bytes long, so a limit of 8 lets it through and 7 does not: the limit
    // is inclusive.
    EXPECT_EQ(ReadDataFile(dir / "a.json", "a.json", 8), "{\"a\": 1}");
    EXPECT_EQ(ReadError(dir / "a.json", 7),
              "in.json: larger than 7 bytes, the limit of a data file");
}

TEST(DataFile, WhatIsNoDataFileOrTooLargeIsRefusedBeforeItIsRead) {
    const std::filesystem::path dir = FreshTestDir("data-file-");
    // A sparse file: its size is checked before a byte is read, so it takes no memory or disk.
    const std::filesystem::path huge = dir / "huge.json";
    std::ofstream(huge).close();
    // resize_file needs an existing file, hence the empty one made above. The cast keeps 3 * 1024
    // * 1024 * 1024 from overflowing a 32-bit int.
    std::filesystem::resize_file(huge, std::uintmax_t{3} * 1024 * 1024 * 1024);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {huge, "in.json: larger than 16 MiB, the limit of a data file"},
        {dir, "in.json: is a directory, not a data file"},
        {dir / "missing.json", "in.json: no such file"},
        // Streams that never end are read only up to the limit.
        {"/dev/zero", "in.json: larger than 16 MiB, the limit of a data file"},
        // A FIFO without a writer reads as empty instead of waiting.
        {dir / "fifo", ""},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(ReadError(file, kMaxDataFileBytes), message);
    }
}

TEST(DataFile, LimitsAreDescribedInTheirLargestWholeUnit) {
    EXPECT_EQ(DescribeBytes(kMaxDataFileBytes), "16 MiB");
    EXPECT_EQ(DescribeBytes(kMaxInputScriptBytes), "64 MiB");
    EXPECT_EQ(DescribeBytes(2048), "2 KiB");
    // 1500 is no multiple of 1024, so it stays in bytes, while 2048 divides evenly into 2 KiB.
    EXPECT_EQ(DescribeBytes(1500), "1500 bytes");
}

TEST(JsonFile, AKeyGivenTwiceInOneObjectIsRefusedAtItsPointer) {
    // Pointers follow JSON Pointer escaping, "~" as "~0" and "/" as "~1", so the key "p~/q"
    // appears as "p~0~1q". A null pointer marks text that must parse.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": 1, "a": 2})", "/a"},
        {R"({"c": [{"x": 1}, 3, {"x": 1, "y": [], "x": 2}]})", "/c/2/x"},
        {R"({"o": {"p~/q": {}, "p~/q": 1}})", "/o/p~0~1q"},
        // The same key in different objects is fine.
        {R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})", nullptr},
    };
    for (const auto& [text, pointer] : cases) {
        SCOPED_TRACE(text);
        try {
            (void)ParseJson(text, "f.json");
            EXPECT_EQ(pointer, nullptr);
        } catch (const DataError& error) {
            // Has to stop the test here: adding a null pointer to the string below would be
            // undefined behaviour.
            ASSERT_NE(pointer, nullptr) << error.what();
            EXPECT_EQ(error.what(), std::string("f.json: ") + pointer +
                                        ": the key appears more than once in its object");
        }
    }
}

}  // namespace
}  // namespace sky::test
