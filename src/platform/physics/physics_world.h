#pragma once
// PhysicsWorld: the physics of one world (one Bullet world per scene world), created on first
// use with world.System<PhysicsWorld>(). Colliders, bodies and joints join it when enabled and
// leave it when destroyed. A disabled or deactivated collider or body is kept with its built
// shapes and Bullet body, out of the simulation, so that enabling it again (a pooled object
// taken) rebuilds nothing.
//
// Each fixed step: sync (ownership and shape changes, joints built or rebuilt, then static and
// kinematic poses from their transforms, velocity changes and forces) -> one simulation step
// -> dynamic bodies written back to their transforms, parents before children -> trigger and
// contact reports (see contact_reports.h).
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/types.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace sky {

class Collider;
class Joint;
class Rigidbody;

namespace physics_detail {
class Simulation;
}

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    int order() const override { return 5; }
    void FixedStep(float step) override;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, std::uint32_t layerMask, bool hitTriggers);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                      std::uint32_t layerMask, bool hitTriggers);
    void SyncTransforms();

    // Counts of registered colliders and bodies (diagnostics and tests).
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // Joints that hold their bodies now.
    std::size_t connectedJointCount() const;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;

    physics_detail::Simulation& simulation() { return *simulation_; }

    std::unique_ptr<physics_detail::Simulation> simulation_;
};

}  // namespace sky
