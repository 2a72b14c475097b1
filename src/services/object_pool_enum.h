#pragma once
// A pool key by number: key 12 selects the pool tagged "12". No values are named; level data
// and callers use plain numbers.
#include <cstdint>
#include <string>

namespace sky {

enum class ObjectPoolEnum : std::int32_t {};

inline std::string PoolTag(ObjectPoolEnum key) {
    return std::to_string(static_cast<std::int32_t>(key));
}

}  // namespace sky
