#pragma once
// NavMeshAgent: moves its object over the navigation mesh toward a destination, steering
// around other agents (one crowd per world, see nav_mesh_world.h). While enabled it owns its
// object's position: each frame, after Update, the crowd moves the agent and writes the new
// pose back to the transform (turning it toward where it goes).
//
// A destination set now is planned during the next crowd update, so pathPending() is true until
// then. Within stoppingDistance of the end of its path the agent brakes (at acceleration) and
// stays; it keeps its path. remainingDistance() is +infinity without a usable path.
#include "platform/core/types.h"
#include "platform/nav/nav_mesh_path_status.h"
#include "platform/scene/component.h"

namespace sky {

class NavMeshWorld;

class NavMeshAgent final : public Behaviour {
public:
    // Authored.
    float speed = 3.5f;           // top speed, units per second
    float angularSpeed = 120.0f;  // turning, degrees per second
    float acceleration = 8.0f;    // units per second squared, speeding up and braking
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int areaMask = -1;  // navigation areas the agent may walk (bit n: area n)

    // Sets the destination; false when no point of the mesh lies near it (the agent then has
    // no usable path until the next destination).
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    // Forgets the destination; the agent brakes and stays.
    void ResetPath();
    // Moves the agent to the nearest mesh point at once, keeping no path.
    bool Warp(const Vector3& position);

    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    Vector3 velocity() const;
    // Whether the agent stands on the mesh (it joins the crowd once a mesh exists).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;

    enum class Request { None, Move, Reset };

    NavMeshWorld* nav_ = nullptr;  // set while enabled
    int crowdIndex_ = -1;          // -1 until the agent stands on a mesh
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;
    Request request_ = Request::None;  // a change not yet handed to the crowd
    bool destinationOnMesh_ = false;
    bool braking_ = false;
    float remaining_ = 0.0f;  // worked out after each crowd update
};

}  // namespace sky
