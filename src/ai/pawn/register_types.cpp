/*
 * Declares the pawn folder's blackboard, attack node and behaviours to the type registry, each
 * with its reflected base and the members that can be reached by name.
 */
#include "ai/pawn/register_types.h"

#include "ai/blackboard/blackboard_kind.h"
#include "ai/pawn/example_behavior_attack_node.h"
#include "ai/pawn/pawn_blackboard.h"
#include "ai/pawn/pawn_controller.h"
#include "ai/pawn/target_spawner.h"
#include "ai/tree/node_kind.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterPawnTypes(TypeRegistry& registry) {
    // A false result skips the declarations as a whole, so a folder is never half declared by this
    // call.
    if (!registry.BeginFolder("ai/pawn")) {
        return;
    }
    registry.Declare<PawnBlackboard, Blackboard>("PawnBlackboard")
        .Field("isSeeTarget", &PawnBlackboard::isSeeTarget)
        .Field("target", &PawnBlackboard::target);

    registry.Declare<Example_BehaviorAttackNode, BehaviorActionNode>("Example_BehaviorAttackNode");

    // Both references are marked NonNull because Start dereferences them without a check.
    registry.Declare<PawnController, Behaviour>("PawnController")
        .Field("behaviorTreeRunner", &PawnController::behaviorTreeRunner)
        .NonNull()
        .Field("detector", &PawnController::detector)
        .NonNull()
        .Op("AttackTarget", &PawnController::AttackTarget);

    registry.Declare<TargetSpawner, Behaviour>("TargetSpawner")
        .Field("targetPrefab", &TargetSpawner::targetPrefab)
        .Field("delay", &TargetSpawner::delay);
}

}  // namespace sky
