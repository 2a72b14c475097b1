/*
 * Sets a sphere's radius, marking the collider changed, and describes the sphere, unscaled, as a
 * ShapeDesc.
 */
#include "platform/physics/sphere_collider.h"

namespace sky {
void SphereCollider::SetRadius(float value) {
    radius = value;
    MarkChanged();
}

ShapeDesc SphereCollider::DescribeShape() const {
    ShapeDesc desc;
    desc.kind = ShapeKind::Sphere;
    desc.radius = radius;
    return desc;
}

}  // namespace sky
