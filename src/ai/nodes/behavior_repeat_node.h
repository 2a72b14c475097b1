#pragma once
// BehaviorRepeatNode ("REPEATER"): ticks its child (whatever the child reports) and counts the
// ticks; it reports Success on the tick at which the count reaches repeatTime, else Running.
// The count is never reset while the node lives: in its first run the child is ticked
// repeatTime times, in every later run once. A child still running when the repeater finishes
// stays started and goes on from there when next ticked.
#include "ai/tree/behavior_decorator_node.h"

namespace sky {

class BehaviorRepeatNode : public BehaviorDecoratorNode {
public:
    int repeatTime = 1;
    int repeatCounter = 0;

    std::string_view NodeName() const override { return "REPEATER"; }

protected:
    State OnUpdate() override;
};

}  // namespace sky
