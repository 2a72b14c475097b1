/*
 * Describes a capsule to the physics world, with setters that mark the collider changed.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/errors.h"

namespace sky {
void CapsuleCollider::SetRadius(float value) {
    radius = value;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    MarkChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // Checked before the write, so a rejected value such as 3 leaves direction as it was.
    if (value < 0 || value > 2) {
        throw OutOfRangeError("direction");
    }
    direction = value;
    MarkChanged();
}

ShapeDesc CapsuleCollider::DescribeShape() const {
    ShapeDesc desc;
    desc.kind = ShapeKind::Capsule;
    desc.radius = radius;
    desc.height = height;
    desc.direction = direction;
    return desc;
}

}  // namespace sky
