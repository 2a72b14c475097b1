#include "platform/graphics/mesh.h"

namespace sky {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ++version_;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    ++version_;
}

bool HasValidTriangles(const Mesh& mesh) {
    const std::vector<int>& triangles = mesh.triangles();
    if (triangles.size() % 3 != 0) {
        return false;
    }
    const auto count = static_cast<long long>(mesh.vertices().size());
    for (int index : triangles) {
        if (index < 0 || index >= count) {
            return false;
        }
    }
    return true;
}

}  // namespace sky
