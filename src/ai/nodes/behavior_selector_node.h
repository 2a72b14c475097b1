#pragma once
// BehaviorSelectorNode ("SELECTOR"): gives each child its turn in list order, one child per
// tick. When the current child finishes, whatever its result, the next one runs on the
// following tick; the selector reports Success once its last child has finished. It never
// fails, and a child's Success does not end it early.
#include "ai/tree/behavior_composite_node.h"

namespace sky {

class BehaviorSelectorNode : public BehaviorCompositeNode {
public:
    int currentIndex = 0;

    std::string_view NodeName() const override { return "SELECTOR"; }

protected:
    void OnStart() override { currentIndex = 0; }
    // IndexOutOfRangeError without children.
    State OnUpdate() override;
};

}  // namespace sky
