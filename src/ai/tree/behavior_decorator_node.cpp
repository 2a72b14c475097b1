/*
 * Passes forced states and cloning on to a single owned child.
 */
#include "ai/tree/behavior_decorator_node.h"

#include "ai/tree/clone_child.h"

namespace sky {
void BehaviorDecoratorNode::UpdateState(State newState) {
    ForceOwnState(newState);
    if (child != nullptr) {
        child->UpdateState(newState);
    }
}

std::unique_ptr<BehaviorNode> BehaviorDecoratorNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    // CloneChild throws on a null child, which UpdateState tolerates.
    static_cast<BehaviorDecoratorNode&>(*copy).child = CloneChild(child, *this);
    return copy;
}

}  // namespace sky
