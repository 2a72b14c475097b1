/*
 * Describes the node types to the registry, each with its base and authored fields, unless
 * BeginFolder returns false. Selects and NotNegative follow the Field they qualify, so their place
 * in a chain matters.
 */
#include "ai/nodes/register_types.h"

#include "ai/blackboard/blackboard_kind.h"
#include "ai/nodes/behavior_bool_selector_node.h"
#include "ai/nodes/behavior_move_random_point_node.h"
#include "ai/nodes/behavior_move_target_node.h"
#include "ai/nodes/behavior_print_node.h"
#include "ai/nodes/behavior_repeat_node.h"
#include "ai/nodes/behavior_selector_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/nodes/behavior_wait_node.h"
#include "ai/tree/node_kind.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterNodesTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/nodes")) {
        return;
    }
    // The Bool kind matches OnUpdate, which reads the key with GetBoolValue.
    registry.Declare<BehaviorBoolSelectorNode, BehaviorDecoratorNode>("BehaviorBoolSelectorNode")
        .Field("keySelector", &BehaviorBoolSelectorNode::keySelector)
        .Selects(BlackboardKeyKind::Bool)
        .Field("equalValue", &BehaviorBoolSelectorNode::equalValue);

    // moveRadius serves both as the size of the sphere and as the search distance, so it must not
    // be negative.
    registry.Declare<BehaviorMoveRandomPointNode, BehaviorActionNode>("BehaviorMoveRandomPointNode")
        .Field("moveRadius", &BehaviorMoveRandomPointNode::moveRadius)
        .NotNegative();

    // targetTransform and oldPosition are left out, since Follow sets them at run time.
    registry.Declare<BehaviorMoveTargetNode, BehaviorActionNode>("BehaviorMoveTargetNode")
        .Field("keySelector", &BehaviorMoveTargetNode::keySelector)
        .Selects(BlackboardKeyKind::Transform);

    registry.Declare<BehaviorPrintNode, BehaviorActionNode>("BehaviorPrintNode")
        .Field("printText", &BehaviorPrintNode::printText);

    // repeatTime has no lower limit here: at 0 the node still ticks its child once, then reports
    // Success.
    registry.Declare<BehaviorRepeatNode, BehaviorDecoratorNode>("BehaviorRepeatNode")
        .Field("repeatTime", &BehaviorRepeatNode::repeatTime);

    registry.Declare<BehaviorSelectorNode, BehaviorCompositeNode>("BehaviorSelectorNode");

    registry.Declare<BehaviorSequenceNode, BehaviorCompositeNode>("BehaviorSequenceNode");

    // OnStart draws from -randomRange to randomRange; a negative value would swap the two bounds.
    registry.Declare<BehaviorWaitNode, BehaviorActionNode>("BehaviorWaitNode")
        .Field("duration", &BehaviorWaitNode::duration)
        .NotNegative()
        .Field("randomRange", &BehaviorWaitNode::randomRange)
        .NotNegative();
}

}  // namespace sky
