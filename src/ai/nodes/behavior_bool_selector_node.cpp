/*
 * Compares the key with equalValue before each tick of the child, so a missing child throws only
 * while the key matches.
 */
#include "ai/nodes/behavior_bool_selector_node.h"

#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
BehaviorNode::State BehaviorBoolSelectorNode::OnUpdate() {
    if (keySelector.GetBoolValue() == equalValue) {
        if (child == nullptr) {
            throw MissingReferenceError("the bool selector has no child");
        }
        return child->Update();
    }
    UpdateState(State::Failure);
    return State::Failure;
}

}  // namespace sky
