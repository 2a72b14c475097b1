#pragma once
// FieldOfView: turns the mesh collider of its object into a view cone, a convex trigger volume
// with its apex at the object's origin, opening along +z. The far end is a 4 x 4 patch of the
// sphere of radius length; vertex 0 is the apex, vertex 1 + 4 i + j the far point of column i
// (left to right) and row j (bottom to top). Built once, at creation, from the values of that
// moment; a TriggerDetector on the same object turns the volume into a sensor.
#include <array>
#include <memory>

#include "platform/core/types.h"
#include "platform/graphics/mesh.h"
#include "platform/physics/mesh_collider.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class FieldOfView : public Behaviour {
public:
    static constexpr int kPointCount = 17;

    // Authored.
    float length = 10.0f;           // apex to the far points
    float viewWidthAngle = 120.0f;  // full horizontal opening, degrees
    float viewHeightAngle = 45.0f;  // full vertical opening, degrees

    // Run time: the volume's vertices in local space, the mesh built last, the collider.
    std::array<Vector3, kPointCount> _points{};
    std::shared_ptr<Mesh> _mesh;
    Ref<MeshCollider> _meshCollider;

    // Throws MissingReferenceError when the object has no MeshCollider.
    void Awake() override;

    // The point at distance r, turned theta degrees toward +x and phi degrees toward +y.
    static Vector3 GetPoint(float r, float theta, float phi);

private:
    void CreateCollider();
    std::shared_ptr<Mesh> CreateMesh();
    void CreatePoints();
};

}  // namespace sky
