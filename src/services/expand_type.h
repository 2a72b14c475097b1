#pragma once
// What a pool request does when every copy of the pool is in use.
#include <cstdint>

namespace sky {

enum class ExpandType : std::int32_t {
    None = 0,     // hand out nothing
    Expand = 1,   // make a new copy that the pool does not keep
    UseLast = 2,  // take the front copy although it is in use and move it to the back
};

}  // namespace sky
