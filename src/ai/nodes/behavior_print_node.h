#pragma once
// BehaviorPrintNode ("Print Log"): writes printText to the log as an information line when it
// starts, and succeeds; one line per run.
#include <string>

#include "ai/tree/behavior_action_node.h"

namespace sky {

class BehaviorPrintNode : public BehaviorActionNode {
public:
    std::string printText;

    std::string_view NodeName() const override { return "Print Log"; }

protected:
    void OnStart() override;
    State OnUpdate() override { return State::Success; }
};

}  // namespace sky
