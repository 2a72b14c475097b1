/*
 * Hands a copy of the component's public fields to the world's NavMeshWorld as a build request;
 * the build runs later, so fields changed after Awake have no effect on it.
 */
#include "platform/nav/nav_mesh_surface.h"

#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/world.h"

namespace sky {
void NavMeshSurface::Awake() {
    if (World* owner = world()) {
        owner->System<NavMeshWorld>().RequestBuild(settings());
    }
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings out;
    out.walkableLayers = walkableLayers.value;
    out.obstacleLayers = obstacleLayers.value;
    out.agentRadius = agentRadius;
    out.agentHeight = agentHeight;
    out.agentMaxClimb = agentMaxClimb;
    out.agentMaxSlope = agentMaxSlope;
    out.cellSize = cellSize;
    out.cellHeight = cellHeight;
    return out;
}

}  // namespace sky
