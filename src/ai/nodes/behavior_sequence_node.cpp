/*
 * Ticks the child at currentIndex and moves on only after its Success.
 */
#include "ai/nodes/behavior_sequence_node.h"

#include "ai/nodes/child_at.h"
#include "ai/tree/node_kind.h"

namespace sky {
BehaviorNode::State BehaviorSequenceNode::OnUpdate() {
    switch (ChildAt(*this, currentIndex).Update()) {
        case State::Running:
            return State::Running;
        case State::Failure:
            // The index stays on the failed child until OnStart sets it back to 0.
            return State::Failure;
        case State::Success:
            break;
    }
    ++currentIndex;
    return currentIndex == static_cast<int>(children.size()) ? State::Success : State::Running;
}

}  // namespace sky
