#pragma once
// BehaviorRootNode: the entry of a tree. Each tick it ticks its child, ignores the result and
// reports Running, so the root never finishes and the subtree restarts on the tick after it
// finishes. Forcing a state reaches only the child: the root itself keeps running.
#include <memory>

#include "ai/tree/behavior_node.h"

namespace sky {

class BehaviorRootNode : public BehaviorNode {
public:
    std::unique_ptr<BehaviorNode> child;

    std::string_view NodeName() const override { return "ROOT"; }
    void UpdateState(State newState) override;
    // MissingReferenceError without a child.
    [[nodiscard]] std::unique_ptr<BehaviorNode> Clone() const override;

protected:
    State OnUpdate() override;
};

}  // namespace sky
