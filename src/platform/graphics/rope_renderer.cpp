#include "platform/graphics/rope_renderer.h"

#include <cmath>
#include <vector>

#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

// Corners 0..3 ring the start, 4..7 the end, in the same turn. Four sides and two caps; the
// mesh renderer draws run-time meshes from both sides, so the winding does not matter.
std::vector<int> StrandTriangles() {
    std::vector<int> triangles;
    for (int side = 0; side < 4; ++side) {
        const int a = side;
        const int b = (side + 1) % 4;
        triangles.insert(triangles.end(), {a, b, b + 4, a, b + 4, a + 4});
    }
    triangles.insert(triangles.end(), {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
    return triangles;
}

// Two unit axes across the rope's direction.
void CrossAxes(const Vector3& along, Vector3& u, Vector3& v) {
    const float length = glm::length(along);
    const Vector3 direction = length > 1e-6f ? along / length : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 reference =
        std::fabs(direction.y) < 0.99f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
    u = glm::normalize(glm::cross(direction, reference));
    v = glm::cross(direction, u);
}

}  // namespace

void RopeRenderer::Awake() {
    mesh_ = std::make_shared<Mesh>("Rope");
    mesh_->CopyVertices(corners_);
    mesh_->SetTriangles(StrandTriangles());
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = gameObject().AddComponent<MeshRenderer>();
    }
    renderer->SetMesh(mesh_);
    renderer_ = renderer;
}

void RopeRenderer::OnEnable() {
    Refresh();
}

void RopeRenderer::OnDisable() {
    Show(false);
}

void RopeRenderer::LateUpdate() {
    Refresh();
}

MeshRenderer* RopeRenderer::meshRenderer() const {
    return renderer_.Get();
}

void RopeRenderer::Show(bool shown) {
    if (MeshRenderer* renderer = renderer_.Get(); renderer != nullptr) {
        if (renderer->enabled() != shown) {
            renderer->SetEnabled(shown);
        }
    }
}

void RopeRenderer::Refresh() {
    const Transform* top = startPoint.Get();
    const Transform* bottom = endPoint.Get();
    MeshRenderer* renderer = renderer_.Get();
    if (top == nullptr || bottom == nullptr || renderer == nullptr) {
        Show(false);
        return;
    }
    const Vector3 a = top->position();
    const Vector3 b = bottom->position();
    Vector3 u;
    Vector3 v;
    CrossAxes(b - a, u, v);
    const float half = 0.5f * width;
    const Vector3 offsets[4] = {(u + v) * half, (v - u) * half, -(u + v) * half, (u - v) * half};
    // The corners in the rope object's space, so its own pose (and scale) cancels out.
    const Matrix4 toLocal = transform().worldToLocalMatrix();
    for (int i = 0; i < 4; ++i) {
        corners_[i] = Vector3(toLocal * Vector4(a + offsets[i], 1.0f));
        corners_[i + 4] = Vector3(toLocal * Vector4(b + offsets[i], 1.0f));
    }
    mesh_->CopyVertices(corners_);
    renderer->SetColor(color);
    Show(true);
}

}  // namespace sky
