/*
 * Checks that a byte that can never occur in UTF-8, here FF, reaches a sink as U+FFFD, encoded EF
 * BF BD.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

TEST(Log, ASinkSeesValidTextEvenForBytesThatAreNot) {
    std::string seen;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { seen = line; });
    Log::Error("cannot read d\xFF/settings.json");
    EXPECT_EQ(seen, "cannot read d\xEF\xBF\xBD/settings.json");
}

}  // namespace
}  // namespace sky
