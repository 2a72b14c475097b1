#pragma once
// What a ray hit. The collider is held by handle, so a hit kept across frames reads as empty
// once its collider is gone.
#include "platform/core/types.h"
#include "platform/physics/collider.h"
#include "platform/scene/ref.h"

namespace sky {

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;  // from the ray's origin, in world units
    Ref<Collider> collider;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace sky
