/*
 * Forwards a world's physics calls to the Simulation it owns, which holds the Bullet objects and
 * does the work. Keeping the calls here lets the header only forward-declare Simulation.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/simulation.h"

namespace sky {

PhysicsWorld::PhysicsWorld(World&) : simulation_(std::make_unique<physics_detail::Simulation>()) {}

// Defined here because unique_ptr needs the complete Simulation to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float step) {
    simulation_->Step(step);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    return simulation_->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                std::uint32_t layerMask, bool hitTriggers) {
    return simulation_->OverlapSphere(center, radius, results, layerMask, hitTriggers);
}

// Runs outside a step, so objects it moves still count as moved when the next step decides what
// rests.
void PhysicsWorld::SyncTransforms() {
    simulation_->SyncAll();
}

std::size_t PhysicsWorld::colliderCount() const {
    return simulation_->colliderCount();
}

std::size_t PhysicsWorld::bodyCount() const {
    return simulation_->bodyCount();
}

std::size_t PhysicsWorld::connectedJointCount() const {
    return simulation_->connectedJointCount();
}

}  // namespace sky
