#pragma once
// Names such as "L3" for objects and templates made in a loop.
#include <string>
#include <string_view>

namespace sky::test {

// Appends the number instead of writing "L" + std::to_string(n): inlined at -O3, GCC 12 takes
// that operator+ (an insert at the front) for an overlapping copy and warns (-Wrestrict, a
// false positive).
inline std::string NumberedName(std::string_view prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

}  // namespace sky::test
