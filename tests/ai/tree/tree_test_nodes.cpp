#include "ai/tree/tree_test_nodes.h"

#include "ai/tree/node_kind.h"

namespace sky::test {

std::vector<std::string>& NodeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {

const bool kDeclared = [] {
    DeclareNode<ScriptedNode, BehaviorActionNode>("ScriptedNode")
        .Field("label", &ScriptedNode::label)
        .Field("script", &ScriptedNode::script);
    DeclareNode<TwoKeyNode, BehaviorActionNode>("TwoKeyNode")
        .Selector("first", &TwoKeyNode::first, BlackboardKeyKind::Bool)
        .Selector("second", &TwoKeyNode::second, BlackboardKeyKind::Int);
    return true;
}();

}  // namespace
}  // namespace sky::test
