/*
 * Ties a collider's life to the simulation: enabling registers it or switches its existing slot
 * back on, disabling only switches it off, and destroying unregisters it. Setters write the field
 * first and then mark the collider changed, which does nothing while physics_ is null.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"

namespace sky {
namespace {

std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Collider::Collider() : serial_(NextSerial()) {}

Collider::~Collider() {
    // Worlds tear down without lifecycle calls; a registered collider still leaves its world.
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
    }
}

void Collider::SetCenter(const Vector3& value) {
    center = value;
    MarkChanged();
}

void Collider::SetIsTrigger(bool value) {
    isTrigger = value;
    MarkChanged();
}

// The walk starts at the collider's own object. A disabled or inactive body is passed over, so
// switching off the nearest one can attach the collider to a body further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* object = &gameObject(); object != nullptr; object = object->parent()) {
        if (auto* body = object->GetComponent<Rigidbody>(); body != nullptr) {
            if (body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    World* owner = world();
    if (owner == nullptr) {
        return;
    }
    PhysicsWorld& physics = owner->System<PhysicsWorld>();
    if (physics_ == &physics && slot_ != nullptr) {
        physics.simulation().Enable(*this);
        return;
    }
    // Leaves any earlier simulation first, so the collider is never registered twice; does nothing
    // when physics_ is null.
    OnDestroy();
    physics_ = &physics;
    physics_->simulation().Register(*this);
}

// Kept registered while disabled, so that enabling it again (a pooled object taken)
// rebuilds nothing.
void Collider::OnDisable() {
    if (physics_ != nullptr) {
        physics_->simulation().Disable(*this);
    }
}

void Collider::OnDestroy() {
    if (physics_ != nullptr) {
        physics_->simulation().Unregister(*this);
        physics_ = nullptr;
    }
}

void Collider::MarkChanged() {
    if (physics_ != nullptr) {
        physics_->simulation().MarkChanged(*this);
    }
}

}  // namespace sky
