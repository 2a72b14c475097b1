/*
 * Moves currentIndex on whenever a child stops running; with three children, the selector succeeds
 * when the index reaches 3.
 */
#include "ai/nodes/behavior_selector_node.h"

#include "ai/nodes/child_at.h"
#include "ai/tree/node_kind.h"

namespace sky {
BehaviorNode::State BehaviorSelectorNode::OnUpdate() {
    if (ChildAt(*this, currentIndex).Update() == State::Running) {
        return State::Running;
    }
    ++currentIndex;
    return currentIndex == static_cast<int>(children.size()) ? State::Success : State::Running;
}

}  // namespace sky
