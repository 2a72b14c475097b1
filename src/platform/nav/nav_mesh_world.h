#pragma once
// NavMeshWorld: the navigation of one world (created on first use with
// world.System<NavMeshWorld>()): one navigation mesh and one crowd that moves every enabled
// NavMeshAgent. The mesh is built from colliders (see nav_mesh_build_settings.h); a scene asks
// for it with a NavMeshSurface, and it is built before the first Update after that (or at the
// first query, if one comes sooner). Each frame after Update the crowd plans requested paths,
// steers the agents around each other and writes their poses back to their transforms.
//
// Walkable polygons are in navigation area 0; area masks have bit n for area n.
#include <cstdint>
#include <memory>

#include "platform/core/types.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_build_settings.h"
#include "platform/scene/world.h"

namespace sky {

class NavMeshAgent;

class NavMeshWorld final : public WorldSystem {
public:
    static constexpr int kMaxAgents = 256;

    explicit NavMeshWorld(World& world);
    ~NavMeshWorld() override;

    int order() const override { return 15; }
    void BeforeUpdate() override;
    void AfterUpdate() override;
    void OnSceneUnloading() override;

    // Builds before the next Update (or the first query).
    void RequestBuild(const NavMeshBuildSettings& settings);
    // Builds now from the colliders of the world; false when they give no walkable polygon
    // (the world then has no mesh).
    bool Build(const NavMeshBuildSettings& settings);
    bool hasMesh() const;
    int polygonCount() const;

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // One crowd step of deltaTime for every agent (AfterUpdate does it with the frame time).
    void UpdateAgents(float deltaTime);

private:
    friend class NavMeshAgent;
    struct Impl;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Puts an agent on the mesh if it is not yet there; false while there is no mesh.
    bool EnsureInCrowd(NavMeshAgent& agent);
    // The agent's nearest mesh point to a destination; false when there is none.
    bool SnapDestination(const NavMeshAgent& agent, const Vector3& target, Vector3& snapped);
    void RequestMove(NavMeshAgent& agent);
    void ResetMove(NavMeshAgent& agent);
    void PlaceAgent(NavMeshAgent& agent, const Vector3& position);
    // The crowd's record of an agent: state, velocity, path; null off the mesh.
    const void* CrowdAgent(const NavMeshAgent& agent) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
