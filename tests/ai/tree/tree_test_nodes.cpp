/*
 * Holds the one journal that the scripted nodes write into, and registers the test node kinds and
 * their fields with the type registry.
 */
#include "ai/tree/tree_test_nodes.h"

#include "ai/tree/node_kind.h"

namespace sky::test {

// A function-local static is created at the first call, so the journal exists before a node writes
// to it and persists between tests.
std::vector<std::string>& NodeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {}  // namespace

void RegisterTreeTestNodesTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/ai/tree/tree_test_nodes")) {
        return;
    }
    registry.Declare<ScriptedNode, BehaviorActionNode>("ScriptedNode")
        .Field("label", &ScriptedNode::label)
        .Field("script", &ScriptedNode::script);
    registry.Declare<TwoKeyNode, BehaviorActionNode>("TwoKeyNode")
        .Field("first", &TwoKeyNode::first)
        .Selects(BlackboardKeyKind::Bool)
        .Field("second", &TwoKeyNode::second)
        .Selects(BlackboardKeyKind::Int);
}

namespace {}  // namespace
}  // namespace sky::test
