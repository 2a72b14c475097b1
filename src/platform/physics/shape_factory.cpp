/*
 * Turns a collider description and its scale into a Bullet shape, with a volume that weighs the
 * collider in its body's centre of mass. BuildShape picks a helper by kind, and each helper bakes
 * the scale into its dimensions or vertices. An empty result means there is no usable shape, and
 * the simulation leaves that collider out.
 */
#include "platform/physics/shape_factory.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/mesh.h"
#include "platform/physics/bullet_convert.h"

namespace sky::physics_detail {
namespace {

constexpr float kPi = 3.14159265f;
// Bullet's default margin of 0.04 would make small shapes round and hulls grow; a small one
// keeps trigger tests close to the true shape while GJK stays robust.
constexpr float kHullMargin = 0.005f;
// Keeps flat or zero-sized shapes from reaching Bullet with no extent, and their volume above
// zero.
constexpr float kMinExtent = 1e-4f;

// Size (2,1,0) with scale (1,-2,1) gives half extents (1, 1, 0.0001): the sign is dropped and the
// flat axis raised to the minimum.
BuiltShape Box(const Vector3& size, const Vector3& scale) {
    const Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin lies inside a box's extents; it must not exceed the thinnest half-extent.
    shape->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return {std::move(shape), nullptr, 8.0f * half.x * half.y * half.z};
}

BuiltShape Sphere(float radius, const Vector3& scale) {
    const Vector3 s = glm::abs(scale);
    // Radius 0.5 with scale (1,3,2) gives 1.5, as a sphere cannot stretch along one axis.
    const float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kMinExtent);
    return {std::make_unique<btSphereShape>(r), nullptr, 4.0f / 3.0f * kPi * r * r * r};
}

BuiltShape Capsule(const ShapeDesc& desc, const Vector3& scale) {
    const Vector3 s = glm::abs(scale);
    // Clamped so that it can index the scale: 0, 1 and 2 are x, y and z.
    const int axis = std::clamp(desc.direction, 0, 2);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(desc.radius) * across, kMinExtent);
    // The height includes both caps, but Bullet wants only the part between them. Radius 0.5 and
    // height 2 along y with scale (1,2,3) give r 1.5 and 4 - 3 = 1. A height below the diameter
    // gives 0, which is a sphere.
    const float cylinder = std::max(std::abs(desc.height) * along - 2.0f * r, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (axis == 1) {
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else {
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    const float volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    return {std::move(shape), nullptr, volume};
}

// A rough weight from the bounding box, larger than the true volume of a round mesh. The
// simulation uses it only to average collider centres, not to set mass.
float BoundsVolume(const btCollisionShape& shape) {
    btVector3 low;
    btVector3 high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    return std::max(extent.x() * extent.y() * extent.z(), 0.0f);
}

BuiltShape Hull(const Mesh& mesh, const Vector3& scale) {
    // Fewer than four points cannot enclose a volume.
    if (mesh.vertices().size() < 4) {
        return {};
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& vertex : mesh.vertices()) {
        // Passing false puts off the bounds update, which then runs once after the loop.
        hull->addPoint(ToBullet(vertex * scale), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    const float volume = BoundsVolume(*hull);
    return {std::move(hull), nullptr, volume};
}

BuiltShape Surface(const Mesh& mesh, const Vector3& scale) {
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.triangles();
    if (indices.empty()) {
        return {};
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    // One or two leftover indices are ignored: seven indices make two triangles. Each index must
    // lie within the vertices.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        triangles->addTriangle(
            ToBullet(vertices[static_cast<std::size_t>(indices[i])] * scale),
            ToBullet(vertices[static_cast<std::size_t>(indices[i + 1])] * scale),
            ToBullet(vertices[static_cast<std::size_t>(indices[i + 2])] * scale));
    }
    // The shape only points to the triangle data, so both are returned together and must live
    // equally long.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    const float volume = BoundsVolume(*shape);
    return {std::move(shape), std::move(triangles), volume};
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, const Vector3& scale, bool onBody) {
    switch (desc.kind) {
        case ShapeKind::Box:
            return Box(desc.size, scale);
        case ShapeKind::Sphere:
            return Sphere(desc.radius, scale);
        case ShapeKind::Capsule:
            return Capsule(desc, scale);
        case ShapeKind::ConvexMesh:
            return desc.mesh != nullptr ? Hull(*desc.mesh, scale) : BuiltShape{};
        case ShapeKind::TriangleMesh:
            if (desc.mesh == nullptr) {
                return {};
            }
            // The result depends on onBody, so the shape must be built again when the collider
            // joins or leaves a body.
            return onBody ? Hull(*desc.mesh, scale) : Surface(*desc.mesh, scale);
        case ShapeKind::None:
            break;
    }
    return {};
}

}  // namespace sky::physics_detail
