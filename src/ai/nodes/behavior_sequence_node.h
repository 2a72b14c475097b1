#pragma once
// BehaviorSequenceNode ("SEQUENCE"): runs its children in list order, one child per tick, as
// long as they succeed. A failing child fails the sequence at once (the next run starts again
// at the first child); Success once the last child has succeeded.
#include "ai/tree/behavior_composite_node.h"

namespace sky {

class BehaviorSequenceNode : public BehaviorCompositeNode {
public:
    int currentIndex = 0;

    std::string_view NodeName() const override { return "SEQUENCE"; }

protected:
    void OnStart() override { currentIndex = 0; }
    // IndexOutOfRangeError without children.
    State OnUpdate() override;
};

}  // namespace sky
