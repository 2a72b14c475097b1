#include "ai/nodes/behavior_repeat_node.h"

#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
BehaviorNode::State BehaviorRepeatNode::OnUpdate() {
    if (child == nullptr) {
        throw MissingReferenceError("the repeater has no child");
    }
    child->Update();
    // Saturates instead of wrapping: a node that lives for ever keeps reporting Success.
    if (repeatCounter < repeatTime) {
        ++repeatCounter;
    }
    return repeatCounter < repeatTime ? State::Running : State::Success;
}

}  // namespace sky
