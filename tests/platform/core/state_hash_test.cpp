/*
 * Pins the digest to known FNV-1a results, then ties the wider Add methods to it by feeding the
 * same data in smaller pieces and comparing the values. Together the tests fix the byte order, the
 * width and the order of components, on which any stored or exchanged hash depends.
 */
#include "platform/core/state_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

std::string HashOfText(const std::string& text) {
    StateHash hash;
    for (const char c : text) {
        hash.AddByte(static_cast<std::uint8_t>(c));
    }
    // The returned string copies the digits before the temporary behind data() is gone.
    return hash.Hex().data();
}

TEST(StateHash, IsSixtyFourBitFnv1a) {
    // The published FNV-1a test values.
    EXPECT_EQ(HashOfText(""), "cbf29ce484222325");
    EXPECT_EQ(HashOfText("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(HashOfText("foobar"), "85944171f73967e8");
}

TEST(StateHash, WholeValuesAreHashedFromTheirLowByteUp) {
    StateHash bytes;
    // 0x01020304 from its low byte up, whatever the machine's own byte order.
    for (const std::uint8_t byte : {0x04, 0x03, 0x02, 0x01}) {
        bytes.AddByte(byte);
    }
    StateHash word;
    word.AddU32(0x01020304u);
    EXPECT_EQ(word.value(), bytes.value());
    StateHash wide;
    // The four upper zero bytes are hashed as well, and each still multiplies the state.
    wide.AddU64(0x01020304u);
    EXPECT_NE(wide.value(), word.value()) << "a 64-bit value is eight bytes";
}

TEST(StateHash, FloatsAreHashedByTheirExactBits) {
    const auto hashOf = [](float value) {
        StateHash hash;
        hash.AddFloat(value);
        return hash.value();
    };
    // The two zeros compare equal as floats but differ in the sign bit.
    EXPECT_NE(hashOf(0.0f), hashOf(-0.0f));
    EXPECT_NE(hashOf(1.0f), hashOf(std::nextafter(1.0f, 2.0f)));
    StateHash bits;
    // The IEEE 754 bits of 1.0f.
    bits.AddU32(0x3f800000u);
    EXPECT_EQ(hashOf(1.0f), bits.value());
}

TEST(StateHash, OrderMatters) {
    StateHash a;
    a.AddVector(Vector3(1.0f, 2.0f, 3.0f));
    StateHash b;
    b.AddVector(Vector3(3.0f, 2.0f, 1.0f));
    EXPECT_NE(a.value(), b.value());
    StateHash quaternion;
    quaternion.AddQuaternion(Quaternion(1.0f, 2.0f, 3.0f, 4.0f));  // w first
    StateHash floats;
    for (const float value : {1.0f, 2.0f, 3.0f, 4.0f}) {
        floats.AddFloat(value);
    }
    EXPECT_EQ(quaternion.value(), floats.value());
}

TEST(StateHash, HexHasSixteenLowerCaseDigits) {
    StateHash hash;
    hash.AddByte(0);
    const std::string text = hash.Hex().data();
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace sky
