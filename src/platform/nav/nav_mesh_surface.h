#pragma once
// NavMeshSurface: asks its world for a navigation mesh when it is created, built (before the
// next Update) from the colliders on walkableLayers, carved by those on obstacleLayers, for
// agents of the given size. One per scene; a later one replaces the mesh.
#include "platform/data/layer_mask.h"
#include "platform/nav/nav_mesh_build_settings.h"
#include "platform/scene/component.h"

namespace sky {

class NavMeshSurface final : public Component {
public:
    LayerMask walkableLayers;
    LayerMask obstacleLayers;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    void Awake() override;
    NavMeshBuildSettings settings() const;
};

}  // namespace sky
