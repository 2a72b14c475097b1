#pragma once
// Rigidbody: makes its object and the colliders below it (down to the next body) one moving
// body. Dynamic bodies are simulated and written back to their transform after each step;
// kinematic bodies follow their transform, which is synced before each step.
//
// Authored fields are plain members, read again before every step. Velocity is kept here:
// it is written back after each step, and a change made between steps (a setter or
// AddForce) is applied before the next one. AddForce does nothing on a kinematic body.
//
// Switching isKinematic keeps the pose. A body that turns kinematic stops (its velocities
// read zero) and follows its transform from the next step; one that turns dynamic starts at
// rest, or with a velocity set since it turned kinematic, and falls under gravity.
#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class PhysicsWorld;

namespace physics_detail {
class Simulation;
}

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, spread over the next step, whatever the mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;  // values at or below zero count as a tiny positive mass
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    void SetMass(float value);
    void SetDrag(float value);
    void SetUseGravity(bool value);
    void SetIsKinematic(bool value);

    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& value);
    // Radians per second about each world axis.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& value);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // In the body's local space. Until set, the volume-weighted centre of its solid colliders
    // (worked out when the body's colliders change).
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& value);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 position() const;
    Quaternion rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class physics_detail::Simulation;
    void MarkChanged();

    PhysicsWorld* physics_ = nullptr;  // set while registered
    void* record_ = nullptr;           // the world's record of this body while registered
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    Vector3 pendingForce_{0.0f};  // world-space force for the next step
    bool velocityChanged_ = false;
    bool hasCenterOfMass_ = false;
    Vector3 centerOfMass_{0.0f};      // the set one, when hasCenterOfMass_
    Vector3 autoCenterOfMass_{0.0f};  // the worked-out one
};

}  // namespace sky
