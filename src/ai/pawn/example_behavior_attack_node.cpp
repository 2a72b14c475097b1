/*
 * Looks up the PawnController on the blackboard owner's object at each tick and has it attack.
 * Success follows in the same tick whenever AttackTarget returns, whatever the strike achieved.
 */
#include "ai/pawn/example_behavior_attack_node.h"

#include "ai/blackboard/blackboard.h"
#include "ai/pawn/pawn_controller.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
BehaviorNode::State Example_BehaviorAttackNode::OnUpdate() {
    if (blackboard == nullptr) {
        throw MissingReferenceError("Attack has no blackboard");
    }
    auto* controller = blackboard->owner->GetComponent<PawnController>();
    if (controller == nullptr) {
        throw MissingReferenceError("Attack needs a PawnController on the owner");
    }
    controller->AttackTarget();
    return State::Success;
}

}  // namespace sky
