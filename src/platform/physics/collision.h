#pragma once
// The report handed to OnCollisionEnter. It describes the contact from the receiver's side:
// collider is the other one, normals point from the other collider toward the receiver's, and
// relativeVelocity is the other body's velocity minus the receiver's, both taken before the
// step that made the contact. Pointers and contacts are valid only during the call.
#include <span>

#include "platform/core/errors.h"
#include "platform/core/types.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // Inspector events hand it to bound operations as it is (see EventReport).
    static constexpr const char* kEventReportName = "collision report";

    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null if static
    Vector3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        if (index < 0 || index >= contactCount()) {
            throw IndexOutOfRangeError("contact " + std::to_string(index));
        }
        return contacts[static_cast<std::size_t>(index)];
    }
};

}  // namespace sky
