#include "ai/pawn/register_types.h"

#include "ai/blackboard/blackboard.h"
#include "ai/blackboard/blackboard_kind.h"
#include "ai/pawn/example_behavior_attack_node.h"
#include "ai/pawn/pawn_blackboard.h"
#include "ai/pawn/pawn_controller.h"
#include "ai/pawn/target_spawner.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/data/type_registry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {

void RegisterPawnTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/pawn")) {
        return;
    }
    registry.Declare<TargetSpawner, Behaviour>("TargetSpawner")
        .Field("targetPrefab", &TargetSpawner::targetPrefab)
        .Field("delay", &TargetSpawner::delay);
    registry.Declare<PawnController, Behaviour>("PawnController")
        .Field("behaviorTreeRunner", &PawnController::behaviorTreeRunner)
        .Field("detector", &PawnController::detector)
        .Op("AttackTarget", &PawnController::AttackTarget);
    registry.Declare<PawnBlackboard, Blackboard>("PawnBlackboard")
        .Field("isSeeTarget", &PawnBlackboard::isSeeTarget)
        .Field("target", &PawnBlackboard::target);
    registry.Declare<Example_BehaviorAttackNode, BehaviorActionNode>("Example_BehaviorAttackNode");
}

}  // namespace sky
