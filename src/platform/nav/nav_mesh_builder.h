#pragma once
// Builds Detour navigation mesh data from triangles with Recast (one tile, voxelised at the
// settings' cell size): walkable triangles that are not too steep give the ground, every other
// triangle blocks, the walkable area keeps the agent's radius from edges and walls, and the
// polygons are put in area 0 with flag bit 0 set (Detour's default filter skips flags of 0).
#include <memory>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_build_settings.h"

class dtNavMesh;

namespace sky {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshHandle = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when the geometry gives no walkable polygon.
NavMeshHandle BuildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

}  // namespace sky
