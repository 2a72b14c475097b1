/*
 * Drives the single child of a tree's entry node while staying in the Running state itself.
 */
#include "ai/tree/behavior_root_node.h"

#include "ai/tree/clone_child.h"

namespace sky {
// ForceOwnState is left out on purpose: a finished root would make BehaviorTree::Update stop
// ticking, and StartTree does not reset the root's state.
void BehaviorRootNode::UpdateState(State newState) {
    if (child != nullptr) {
        child->UpdateState(newState);
    }
}

std::unique_ptr<BehaviorNode> BehaviorRootNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    static_cast<BehaviorRootNode&>(*copy).child = CloneChild(child, *this);
    return copy;
}

BehaviorNode::State BehaviorRootNode::OnUpdate() {
    if (child == nullptr) {
        throw MissingReferenceError("the root node has no child");
    }
    child->Update();
    return State::Running;
}

}  // namespace sky
