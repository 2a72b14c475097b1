#include "platform/data/json_file.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

TEST(JsonFile, NestingDeeperThanTheCapIsFoundAtItsBracket) {
    struct Case {
        const char* text;
        int maxDepth;
        std::optional<std::size_t> at;
    };
    const Case cases[] = {
        {"[[1]]", 2, std::nullopt},
        {"[[[1]]]", 2, 2},
        {"{\"a\": {\"b\": [1]}}", 2, 12},
        {"[1], [[2]]", 1, 6},                        // depth falls back between values
        {"[\"[[[\", [\"]]]]\"]]", 2, std::nullopt},  // brackets in strings do not count
        {"[\"\\\"[[\", [0]]", 1, 9},                 // nor does an escaped quote end the string
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(FindNestingDeeperThan(test.text, test.maxDepth), test.at);
    }
}

TEST(JsonFile, PositionsCountLinesAndColumnsFromOne) {
    const std::string text = "{\n  \"a\": 1\n}";
    EXPECT_EQ(PositionInText(text, 0).line, 1u);
    EXPECT_EQ(PositionInText(text, 0).column, 1u);
    EXPECT_EQ(PositionInText(text, 4).line, 2u);
    EXPECT_EQ(PositionInText(text, 4).column, 3u);
}

}  // namespace
}  // namespace sky
