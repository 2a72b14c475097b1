#pragma once
// The child a composite is at; IndexOutOfRangeError past its children (or for an empty entry).
#include <string>

#include "ai/tree/behavior_composite_node.h"
#include "platform/core/errors.h"

namespace sky {

inline BehaviorNode& ChildAt(BehaviorCompositeNode& composite, int index) {
    if (index < 0 || index >= static_cast<int>(composite.children.size()) ||
        composite.children[static_cast<std::size_t>(index)] == nullptr) {
        throw IndexOutOfRangeError("child " + std::to_string(index) + " of a " +
                                   std::string(composite.NodeName()) + " with " +
                                   std::to_string(composite.children.size()) + " children");
    }
    return *composite.children[static_cast<std::size_t>(index)];
}

}  // namespace sky
