#pragma once
// BehaviorCompositeNode: a node with an ordered list of children, which it owns. Forcing a
// state forces it on every child too, in list order; a clone clones every child.
#include <memory>
#include <vector>

#include "ai/tree/behavior_node.h"

namespace sky {

class BehaviorCompositeNode : public BehaviorNode {
public:
    std::vector<std::unique_ptr<BehaviorNode>> children;

    void UpdateState(State newState) override;
    // MissingReferenceError when a child entry is empty.
    [[nodiscard]] std::unique_ptr<BehaviorNode> Clone() const override;
};

}  // namespace sky
