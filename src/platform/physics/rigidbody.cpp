/*
 * Holds a body's authored values and pending motion, and passes them to the world's Simulation.
 * Setters store the value and mark the record, and the next flush rebuilds the Bullet body;
 * velocities and forces wait here until the next pose sync. While unregistered, physics_ is null
 * and setters only store.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/simulation.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

// Matches the floor used when the Bullet body is built, so an acceleration of 10 on a massless
// body becomes a force of 0.001 and comes out as 10 again.
constexpr float kMinimumMass = 1e-4f;

}  // namespace

// Does nothing after OnDestroy, or when the Simulation went first, as both clear physics_.
Rigidbody::~Rigidbody() {
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
    }
}

void Rigidbody::SetMass(float value) {
    mass = value;
    MarkChanged();
}

void Rigidbody::SetDrag(float value) {
    drag = value;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    MarkChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    MarkChanged();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    velocity_ = value;
    velocityChanged_ = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    angularVelocity_ = value;
    velocityChanged_ = true;
}

// Forces add up until the step consumes them, while impulses change the readable velocity at once.
// With mass 2, an Acceleration of 3 adds a force of 6 and an Impulse of 10 adds a velocity of 5.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * std::max(mass, kMinimumMass);
            break;
        case ForceMode::Impulse:
            velocity_ += force / std::max(mass, kMinimumMass);
            velocityChanged_ = true;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            velocityChanged_ = true;
            break;
    }
}

// The automatic value is refreshed only when the body is rebuilt.
Vector3 Rigidbody::centerOfMass() const {
    return hasCenterOfMass_ ? centerOfMass_ : autoCenterOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& value) {
    hasCenterOfMass_ = true;
    centerOfMass_ = value;
    MarkChanged();
}

void Rigidbody::ResetCenterOfMass() {
    hasCenterOfMass_ = false;
    MarkChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

bool Rigidbody::IsSleeping() const {
    return physics_ != nullptr && physics_->simulation().IsSleeping(*this);
}

void Rigidbody::WakeUp() {
    if (physics_ != nullptr) {
        physics_->simulation().WakeUp(*this);
    }
}

void Rigidbody::OnEnable() {
    World* owner = world();
    if (owner == nullptr) {
        return;
    }
    PhysicsWorld& physics = owner->System<PhysicsWorld>();
    // Still registered in this world, so the kept record is reused; otherwise OnDestroy first
    // drops any registration in another world.
    if (physics_ == &physics && record_ != nullptr) {
        physics.simulation().Enable(*this);
        return;
    }
    OnDestroy();
    physics_ = &physics;
    physics_->simulation().Register(*this);
}

// Kept registered while disabled, so that enabling it again (a pooled object taken)
// rebuilds nothing.
void Rigidbody::OnDisable() {
    if (physics_ != nullptr) {
        physics_->simulation().Disable(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
        physics_ = nullptr;
    }
}

void Rigidbody::MarkChanged() {
    if (physics_ != nullptr) {
        physics_->simulation().MarkChanged(*this);
    }
}

}  // namespace sky
