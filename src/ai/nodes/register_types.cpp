#include "ai/nodes/register_types.h"

#include "ai/blackboard/blackboard.h"
#include "ai/blackboard/blackboard_kind.h"
#include "ai/nodes/behavior_bool_selector_node.h"
#include "ai/nodes/behavior_move_random_point_node.h"
#include "ai/nodes/behavior_move_target_node.h"
#include "ai/nodes/behavior_print_node.h"
#include "ai/nodes/behavior_repeat_node.h"
#include "ai/nodes/behavior_selector_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/nodes/behavior_wait_node.h"
#include "ai/nodes/child_at.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/nav/nav_mesh.h"

namespace sky {

void RegisterNodesTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/nodes")) {
        return;
    }
    registry.Declare<BehaviorWaitNode, BehaviorActionNode>("BehaviorWaitNode")
        .Field("duration", &BehaviorWaitNode::duration)
        .NotNegative()
        .Field("randomRange", &BehaviorWaitNode::randomRange)
        .NotNegative();
    registry.Declare<BehaviorSequenceNode, BehaviorCompositeNode>("BehaviorSequenceNode");
    registry.Declare<BehaviorSelectorNode, BehaviorCompositeNode>("BehaviorSelectorNode");
    registry.Declare<BehaviorRepeatNode, BehaviorDecoratorNode>("BehaviorRepeatNode")
        .Field("repeatTime", &BehaviorRepeatNode::repeatTime);
    registry.Declare<BehaviorPrintNode, BehaviorActionNode>("BehaviorPrintNode")
        .Field("printText", &BehaviorPrintNode::printText);
    registry.Declare<BehaviorMoveTargetNode, BehaviorActionNode>("BehaviorMoveTargetNode")
        .Field("keySelector", &BehaviorMoveTargetNode::keySelector)
        .Selects(BlackboardKeyKind::Transform);
    registry.Declare<BehaviorMoveRandomPointNode, BehaviorActionNode>("BehaviorMoveRandomPointNode")
        .Field("moveRadius", &BehaviorMoveRandomPointNode::moveRadius)
        .NotNegative();
    registry.Declare<BehaviorBoolSelectorNode, BehaviorDecoratorNode>("BehaviorBoolSelectorNode")
        .Field("keySelector", &BehaviorBoolSelectorNode::keySelector)
        .Selects(BlackboardKeyKind::Bool)
        .Field("equalValue", &BehaviorBoolSelectorNode::equalValue);
}

}  // namespace sky
