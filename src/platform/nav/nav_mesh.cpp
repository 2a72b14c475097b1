/*
 * Forwards position queries to the NavMeshWorld system of the current world, and reports no hit
 * when there is no current world.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/world.h"

namespace sky {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    hit = NavMeshHit{};
    World* world = World::Current();
    if (world == nullptr) {
        return false;
    }
    return world->System<NavMeshWorld>().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

}  // namespace sky
