#pragma once
// BehaviorBoolSelectorNode ("Bool Selector"): runs its child while the bool key keySelector
// names equals equalValue. The key is read on every tick, so a running child is cut off (its
// whole subtree forced to Failure) on the first tick at which the key no longer matches; the
// node then reports Failure.
#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/tree/behavior_decorator_node.h"

namespace sky {

class BehaviorBoolSelectorNode : public BehaviorDecoratorNode {
public:
    BlackboardKeySelector keySelector;
    bool equalValue = false;

    std::string_view NodeName() const override { return "Bool Selector"; }

protected:
    // MissingKeyError when the key is absent.
    State OnUpdate() override;
};

}  // namespace sky
