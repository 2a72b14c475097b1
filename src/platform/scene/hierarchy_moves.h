#pragma once
// A count of the moves of objects within any world's hierarchy: an object given a new parent or
// moved to the root (Transform::SetParent). New objects are appended and destroyed ones leave
// without reordering the rest, so the tree order of two objects found once holds for as long as the
// count stays the same (the main camera's choice among several relies on it).
#include <cstdint>

namespace sky {

struct HierarchyMoves {
    static inline std::uint64_t count = 0;
};

}  // namespace sky
