/*
 * Checks that a failed SKY_ASSERT reports its condition and place before aborting, and that one
 * that holds leaves its message expression unevaluated.
 */
#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

// Counts calls to Message, which shows whether the macro evaluated its argument.
int gMessagesBuilt = 0;

std::string Message() {
    ++gMessagesBuilt;
    return "the message";
}

TEST(AssertDeathTest, AFailedAssertionNamesTheConditionAndThePlaceAndAborts) {
    const int sum = 1 + 1;
    EXPECT_DEATH(SKY_ASSERT(sum == 3, "sums are off"),
                 "assert_test\\.cpp:[0-9]+: assertion failed: sum == 3: sums are off");
}

TEST(Assert, AHoldingAssertionDoesNotBuildItsMessage) {
    SKY_ASSERT(gMessagesBuilt == 0, Message());
    EXPECT_EQ(gMessagesBuilt, 0);
}

}  // namespace
}  // namespace sky
