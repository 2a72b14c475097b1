#pragma once
// The table of an enumeration's names: one per enumeration, next to it. The registry reads the
// names from it (data gives and takes values by name), and so does anything that names a value
// for a message or a trace.
#include <cstddef>
#include <string_view>

namespace sky {

// One named value of an enumeration. Each enumeration has one table of them, next to it; the
// registry reads it from there and so do the functions that name a value for messages.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// The name of value in table, or fallback when the table does not name it.
template <class E, std::size_t N>
constexpr std::string_view NameIn(const EnumName<E> (&table)[N], E value,
                                  std::string_view fallback = "Unknown") {
    for (const EnumName<E>& entry : table) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return fallback;
}

}  // namespace sky
