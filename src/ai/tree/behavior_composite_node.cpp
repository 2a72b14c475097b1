/*
 * Passes forced states and cloning down to an ordered list of owned children.
 */
#include "ai/tree/behavior_composite_node.h"

#include "ai/tree/clone_child.h"

namespace sky {
void BehaviorCompositeNode::UpdateState(State newState) {
    ForceOwnState(newState);
    for (const auto& entry : children) {
        if (entry != nullptr) {
            entry->UpdateState(newState);
        }
    }
}

std::unique_ptr<BehaviorNode> BehaviorCompositeNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    // The cast holds because BehaviorNode::Clone creates the copy from this node's own registered
    // kind.
    auto& composite = static_cast<BehaviorCompositeNode&>(*copy);
    composite.children.clear();
    composite.children.reserve(children.size());
    for (const auto& entry : children) {
        // An empty entry throws here, whereas UpdateState skips it.
        composite.children.push_back(CloneChild(entry, *this));
    }
    return copy;
}

}  // namespace sky
