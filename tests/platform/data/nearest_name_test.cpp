#include "platform/data/nearest_name.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

struct NearestCase {
    const char* written;
    const char* nearest;  // "" for none
};

class NearestNameTable : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestNameTable, AMisspeltNameSuggestsTheKnownOneWithinAThirdOfItsLetters) {
    const std::vector<std::string> known = {"fireDelay", "firePoint", "health",
                                            "Rigidbody", "name",      "BoxCollider"};
    EXPECT_EQ(NearestName(GetParam().written, known), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NearestNameTable,
    ::testing::Values(NearestCase{"fireDelya", "fireDelay"},  // two letters swapped
                      NearestCase{"RigidBody", "Rigidbody"},  // letter case alone
                      NearestCase{"nmae", "name"},
                      NearestCase{"helth", "health"},  // a letter left out
                      NearestCase{"BoxColliderr", "BoxCollider"},
                      NearestCase{"fireDelay", ""},  // the known name itself
                      NearestCase{"speed", ""},      // nothing near
                      NearestCase{"x", ""},          // too short to be near any of them
                      NearestCase{"", ""}));

TEST(DidYouMean, IsAHintAfterTheMessageOrNothing) {
    EXPECT_EQ(DidYouMean("helth", {"health"}), "; did you mean \"health\"?");
    EXPECT_EQ(DidYouMean("mana", {"health"}), "");
}

}  // namespace
}  // namespace sky::test
