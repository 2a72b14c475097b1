#pragma once
// BehaviorDecoratorNode: a node with one child, which it owns. Forcing a state forces it on the
// child too; a clone clones the child.
#include <memory>

#include "ai/tree/behavior_node.h"

namespace sky {

class BehaviorDecoratorNode : public BehaviorNode {
public:
    std::unique_ptr<BehaviorNode> child;

    void UpdateState(State newState) override;
    // MissingReferenceError without a child.
    [[nodiscard]] std::unique_ptr<BehaviorNode> Clone() const override;
};

}  // namespace sky
