/*
 * Runs a table of byte strings through the repair and the check, and holds the two functions to
 * one idea of valid text.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

TEST(Utf8, InvalidBytesAreReplacedAndValidTextIsKept) {
    // The UTF-8 bytes of U+FFFD.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        std::string valid;
    };
    // Each bad byte gets its own replacement, so a cut three-byte sequence with two bytes left
    // gives two. The last text needs an explicit length because it contains a zero byte.
    const Case cases[] = {
        {"ascii", "levels/level01.json", "levels/level01.json"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x81",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x81"},
        {"a stray byte", "d/\xFF.json", "d/" + replacement + ".json"},
        {"a lone continuation", "a\x80z", "a" + replacement + "z"},
        {"a cut sequence at the end", "x\xE2\x82", "x" + replacement + replacement},
        {"an overlong slash", "\xC0\xAF", replacement + replacement},
        {"a surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE{\0", 4),
         replacement + replacement + "{" + std::string(1, '\0')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ValidUtf8(test.text), test.valid);
        EXPECT_EQ(IsValidUtf8(test.text), test.text == test.valid);
        // Repaired text must pass the check, so repairing twice changes nothing more.
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(test.text)));
    }
}

}  // namespace
}  // namespace sky
