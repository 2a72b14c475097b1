/*
 * Declares the base blackboard type and its two saved fields to the registry, unless BeginFolder
 * returns false, which ends the call with nothing declared.
 */
#include "ai/blackboard/register_types.h"

#include "ai/blackboard/blackboard.h"
#include "ai/blackboard/blackboard_kind.h"
#include "platform/data/type_registry.h"

namespace sky {

void RegisterBlackboardTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("ai/blackboard")) {
        return;
    }
    registry.Declare<Blackboard>("Blackboard")
        .Field("navMeshAgent", &Blackboard::navMeshAgent)
        .Field("owner", &Blackboard::owner);
}

}  // namespace sky
