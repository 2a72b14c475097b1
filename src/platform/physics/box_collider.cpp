/*
 * Describes a box to the physics world and marks the collider changed on resize.
 */
#include "platform/physics/box_collider.h"

namespace sky {
void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    MarkChanged();
}

ShapeDesc BoxCollider::DescribeShape() const {
    ShapeDesc desc;
    desc.kind = ShapeKind::Box;
    desc.size = size;
    return desc;
}

}  // namespace sky
