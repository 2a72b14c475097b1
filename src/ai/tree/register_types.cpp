/*
 * Declares the structural node kinds and the tree runner to the type registry, where cloning and
 * the tree reader look node kinds up.
 */
#include "ai/tree/register_types.h"

#include "ai/blackboard/blackboard_kind.h"
#include "ai/tree/behavior_action_node.h"
#include "ai/tree/behavior_composite_node.h"
#include "ai/tree/behavior_decorator_node.h"
#include "ai/tree/behavior_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/node_kind.h"
#include "ai/tree/run_behavior_tree.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterTreeTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/tree")) {
        return;
    }
    // Abstract makes BehaviorNode::Clone and the tree reader refuse the kind itself; concrete
    // kinds derived from it are declared separately.
    registry.Declare<BehaviorActionNode, BehaviorNode>("BehaviorActionNode").Abstract();

    registry.Declare<BehaviorCompositeNode, BehaviorNode>("BehaviorCompositeNode").Abstract();

    registry.Declare<BehaviorDecoratorNode, BehaviorNode>("BehaviorDecoratorNode").Abstract();

    registry.Declare<BehaviorNode>("BehaviorNode").Abstract();

    // Not abstract, so a tree file can name this kind directly for its root.
    registry.Declare<BehaviorRootNode, BehaviorNode>("BehaviorRootNode");

    // The operations make stopping and starting reachable by name.
    registry.Declare<RunBehaviorTree, Behaviour>("RunBehaviorTree")
        .Field("tree", &RunBehaviorTree::tree)
        .Op("StopTree", &RunBehaviorTree::StopTree)
        .Op("StartTree", &RunBehaviorTree::StartTree);
}

}  // namespace sky
