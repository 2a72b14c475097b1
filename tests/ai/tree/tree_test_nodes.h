#pragma once
// Node kinds for the tree tests: a scripted leaf that writes every hook into a shared journal
// and reports the states it is given, one per tick (the last one repeats).
#include <string>
#include <vector>

#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/tree/behavior_action_node.h"

namespace sky::test {

std::vector<std::string>& NodeJournal();

class ScriptedNode : public BehaviorActionNode {
public:
    std::string label = "leaf";
    std::vector<State> script{State::Success};
    int ticks = 0;  // working field: starts at 0 in every clone

protected:
    void OnStart() override { NodeJournal().push_back(label + ".start"); }
    State OnUpdate() override {
        NodeJournal().push_back(label + ".update");
        const std::size_t at =
            std::min<std::size_t>(static_cast<std::size_t>(ticks), script.size() - 1);
        ++ticks;
        return script[at];
    }
    void OnStop() override { NodeJournal().push_back(label + ".stop"); }
};

// Two selector fields, for the binding rule.
class TwoKeyNode : public BehaviorActionNode {
public:
    BlackboardKeySelector first;
    BlackboardKeySelector second;
};

}  // namespace sky::test
