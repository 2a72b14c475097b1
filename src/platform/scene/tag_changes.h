#pragma once
// A count of the changes of any object's tag (GameObject::SetTag giving a different tag), so
// that a lookup by tag found once (the main camera) holds for as long as the count stays the
// same.
#include <cstdint>

namespace sky {

struct TagChanges {
    static inline std::uint64_t count = 0;
};

}  // namespace sky
