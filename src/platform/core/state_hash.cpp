/*
 * Renders the hash as text, taking four bits at a time from the top so leading zeros stay.
 */
#include "platform/core/state_hash.h"

namespace sky {

std::array<char, 17> StateHash::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 17> text{};
    for (int i = 0; i < 16; ++i) {
        text[static_cast<std::size_t>(i)] = kDigits[(value_ >> (60 - 4 * i)) & 0xfu];
    }
    text[16] = '\0';
    return text;
}

}  // namespace sky
