#pragma once
// The triangles a navigation mesh is built from: every enabled, solid collider of the world on
// a walkable or obstacle layer, in world space. Boxes are exact; spheres and capsules count as
// their bounding boxes; mesh colliders give their triangles. Walkable triangles face up (a
// mesh's triangle facing down is turned over); obstacle triangles only block. The voxeliser
// sees surfaces, not solids, so every obstacle also gives its volume (the outline of its
// vertices seen from above, between its lowest and highest point), which clears the ground
// inside it.
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace sky {

class World;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<bool> walkable;   // per triangle: from a walkable layer

    struct Volume {
        std::vector<float> outline;  // x, y, z per point of a convex outline (y unused)
        float minY = 0.0f;
        float maxY = 0.0f;
    };
    std::vector<Volume> obstacles;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

NavGeometry CollectNavGeometry(const World& world, std::uint32_t walkableLayers,
                               std::uint32_t obstacleLayers);

}  // namespace sky
