/*
 * Describes the nav components to the type registry. Each string is kept apart from its member
 * pointer, so renaming a member in C++ leaves the registered name alone unless the string is
 * changed too.
 */
#include "platform/nav/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"

namespace sky {

void RegisterNavTypes(TypeRegistry& registry) {
    // When the registry answers false, the function ends here and declares neither type.
    if (!registry.BeginFolder("platform/nav")) {
        return;
    }
    // Field calls chain on what Declare returns, so a new agent field must go before the
    // semicolon.
    registry.Declare<NavMeshAgent, Behaviour>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("areaMask", &NavMeshAgent::areaMask);

    registry.Declare<NavMeshSurface>("NavMeshSurface")
        .Field("walkableLayers", &NavMeshSurface::walkableLayers)
        .Field("obstacleLayers", &NavMeshSurface::obstacleLayers)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight);
}

}  // namespace sky
