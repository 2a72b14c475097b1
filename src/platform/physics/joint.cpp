/*
 * Ties a joint's lifecycle to the simulation's joint set: enabling registers it, and disabling,
 * destroying or destruction unregisters it. The state queries go to the set, which holds the
 * Bullet constraint.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"
#include "platform/scene/transform.h"

namespace sky {
Joint::~Joint() {
    // Worlds tear down without lifecycle calls; a registered joint still leaves its world.
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
    }
}

bool Joint::isConnected() const {
    return physics_detail::JointSet::IsConnected(*this);
}

Vector3 Joint::worldAnchor() const {
    return transform().TransformPoint(anchor);
}

Vector3 Joint::connectedWorldAnchor() const {
    return physics_detail::JointSet::ConnectedAnchor(*this);
}

void Joint::OnEnable() {
    World* owner = world();
    if (owner == nullptr) {
        return;
    }
    physics_ = &owner->System<PhysicsWorld>();
    physics_->simulation().Register(*this);
}

// Clearing physics_ makes a repeat call harmless, so OnDestroy after OnDisable, or the destructor
// after either, does not unregister twice.
void Joint::OnDisable() {
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
        physics_ = nullptr;
    }
}

void Joint::OnDestroy() {
    OnDisable();
}

// Derived joints add their own limits; fields left unset keep their defaults.
JointDesc Joint::DescribeBase(JointKind kind) const {
    JointDesc desc;
    desc.kind = kind;
    desc.anchor = anchor;
    desc.axis = axis;
    desc.enableCollision = enableCollision;
    return desc;
}

}  // namespace sky
