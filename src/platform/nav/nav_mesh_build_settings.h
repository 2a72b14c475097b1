#pragma once
// What a navigation mesh is built from and for: the colliders on walkable layers give the
// ground, the colliders on obstacle layers carve it, and the agent's size decides how far the
// mesh keeps from edges and walls, how steep it climbs and how low it passes.
#include <cstdint>

namespace sky {

struct NavMeshBuildSettings {
    std::uint32_t walkableLayers = 0;  // layer mask
    std::uint32_t obstacleLayers = 0;  // layer mask
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step walked up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // horizontal resolution of the voxel grid
    float cellHeight = 0.1f;      // vertical resolution
};

}  // namespace sky
