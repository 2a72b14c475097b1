#pragma once
// Bullet shapes from collider descriptions. Internal to the physics folder.
//
// Scale is baked into the shape (Bullet's own local scaling does not follow a collider's
// centre), taking absolute values: a box scales per axis, a sphere by its largest axis, a
// capsule's radius by the larger of its two cross axes and its height by its own axis.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/collider.h"

namespace sky::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;    // null: the collider has no usable shape
    std::unique_ptr<btTriangleMesh> triangles;  // kept alive for a triangle-surface shape
    float volume = 0.0f;                        // weight in the automatic centre of mass
};

// onBody: a triangle surface cannot move, so a body's mesh collider uses its hull.
BuiltShape BuildShape(const ShapeDesc& desc, const Vector3& scale, bool onBody);

}  // namespace sky::physics_detail
