#pragma once
// Collider: the base of the box, sphere, capsule and mesh colliders. A collider belongs to the
// nearest Rigidbody on its own object or an ancestor (its attached body); without one it is
// static, and moving its object by transform is synced before each physics step.
//
// Authored fields are plain members. The physics world reads them again before every step, so
// a direct write takes effect at the next step; the setters also mark the collider changed so
// that a query made before that step already sees the new shape.
//
// Reports (OnTriggerEnter/Stay/Exit, OnCollisionEnter) go to the components of the collider's
// own object and, when its body sits on another object (an ancestor), to the body's object too.
#include <cstdint>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class Mesh;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
class ContactReports;
class Simulation;
}  // namespace physics_detail

enum class ShapeKind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// A collider's shape in its own object's space, before scale. Compared step to step to notice
// changes, so every member takes part in ==.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::None;
    Vector3 size{1.0f};   // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;

    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    Vector3 center{0.0f};  // offset of the shape in the object's local space
    bool isTrigger = false;

    void SetCenter(const Vector3& value);
    void SetIsTrigger(bool value);

    // The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Creation order of colliders; reports and query results are ordered by it.
    std::uint64_t serial() const { return serial_; }

    virtual ShapeDesc DescribeShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Tells the physics world that an authored value changed (setters call it).
    void MarkChanged();

private:
    friend class PhysicsWorld;
    friend class physics_detail::ContactReports;
    friend class physics_detail::Simulation;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    void* slot_ = nullptr;             // the world's record of this collider while registered
    std::uint64_t serial_;
};

}  // namespace sky
