#pragma once
// NavMesh: queries on the navigation mesh of the current world (see nav_mesh_world.h).
// Area masks have bit n for navigation area n; walkable polygons built from colliders are in
// area 0, so mask 1 is "the first area only".
#include "platform/core/mathf.h"
#include "platform/core/types.h"

namespace sky {

struct NavMeshHit {
    Vector3 position{mathf::kInfinity};  // the nearest point, or infinity when none was found
    float distance = mathf::kInfinity;
    int mask = 0;  // area mask of the polygon found
    bool hit = false;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point of the mesh within maxDistance of sourcePosition on a polygon of one of
    // the areas in areaMask. False (and hit left at infinity) when there is none, or no mesh.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
};

}  // namespace sky
