#pragma once
// The clone of a structural node's child; MissingReferenceError for an empty entry.
#include <memory>

#include "ai/tree/behavior_node.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {

inline std::unique_ptr<BehaviorNode> CloneChild(const std::unique_ptr<BehaviorNode>& child,
                                                const BehaviorNode& parent) {
    if (child == nullptr) {
        throw MissingReferenceError("a child of node " + parent.kind().name + " is missing");
    }
    return child->Clone();
}

}  // namespace sky
