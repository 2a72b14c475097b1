#pragma once
// Example_BehaviorAttackNode ("Attack"): strikes the current target of the PawnController on
// the blackboard owner's object, and succeeds. The tree must reach it only while the pawn sees
// a target.
#include "ai/tree/behavior_action_node.h"

namespace sky {

class Example_BehaviorAttackNode : public BehaviorActionNode {
public:
    std::string_view NodeName() const override { return "Attack"; }

protected:
    // MissingReferenceError without an owner, a PawnController on it, or a target.
    State OnUpdate() override;
};

}  // namespace sky
