#include "ai/tree/behavior_action_node.h"

#include "ai/tree/node_kind.h"

namespace sky {
namespace {

const auto kDeclared =
    DeclareNode<BehaviorActionNode, BehaviorNode>("BehaviorActionNode").Abstract();

}  // namespace
}  // namespace sky
