#include "ai/vision/field_of_view.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/data/type_registry.h"
#include "platform/physics/mesh_collider.h"

namespace sky {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// A side fan from the apex around the rim of the grid, then two triangles per grid cell.
constexpr int kTriangles[] = {0, 1,  2,  0, 2,  3,  0,  3,  4,  0,  4,  8,  0,  8,  12, 0,  12, 16,
                              0, 16, 15, 0, 15, 14, 0,  14, 13, 0,  13, 9,  0,  9,  5,  0,  5,  1,
                              1, 2,  6,  1, 6,  5,  2,  3,  7,  2,  7,  6,  3,  4,  8,  3,  8,  7,
                              5, 6,  10, 5, 10, 9,  6,  7,  11, 6,  11, 10, 7,  8,  12, 7,  12, 11,
                              9, 10, 14, 9, 14, 13, 10, 11, 15, 10, 15, 14, 11, 12, 16, 11, 16, 15};
static_assert(std::size(kTriangles) == 90);

}  // namespace

Vector3 FieldOfView::GetPoint(float r, float theta, float phi) {
    const float t = theta * kDegreesToRadians;
    const float p = phi * kDegreesToRadians;
    return Vector3(r * std::sin(t) * std::cos(p), r * std::sin(p), r * std::cos(t) * std::cos(p));
}

void FieldOfView::Awake() {
    _meshCollider = GetComponent<MeshCollider>();
    CreateCollider();
}

void FieldOfView::CreatePoints() {
    _points[0] = Vector3(0.0f);
    const float w = viewWidthAngle / 6.0f;
    const float h = viewHeightAngle / 6.0f;
    float theta = w * -3.0f;
    for (int i = 0; i < 4; ++i) {
        float phi = h * -3.0f;
        for (int j = 0; j < 4; ++j) {
            _points[static_cast<std::size_t>(1 + 4 * i + j)] = GetPoint(length, theta, phi);
            phi += h * 2.0f;
        }
        theta += w * 2.0f;
    }
}

std::shared_ptr<Mesh> FieldOfView::CreateMesh() {
    CreatePoints();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<Vector3>(_points.begin(), _points.end()));
    mesh->SetTriangles(std::vector<int>(std::begin(kTriangles), std::end(kTriangles)));
    return mesh;
}

void FieldOfView::CreateCollider() {
    // Meshes are shared, so "destroying" the old one is letting go of it: a mesh that the data
    // put on the collider is only replaced, never changed.
    _mesh = CreateMesh();
    if (_meshCollider.IsEmpty()) {
        throw MissingReferenceError("FieldOfView needs a MeshCollider on " + gameObject().name());
    }
    _mesh->SetName("Field Of View");
    _meshCollider->SetSharedMesh(_mesh);
    _meshCollider->SetConvex(true);
    _meshCollider->SetIsTrigger(true);
}

}  // namespace sky
