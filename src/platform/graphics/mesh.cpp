/*
 * Stores run-time geometry and keeps the triangle indices within the vertices. Set the vertices
 * first, since SetTriangles checks against the current ones.
 */
#include "platform/graphics/mesh.h"

#include "platform/core/errors.h"

namespace sky {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    VerticesChanged();
}

void Mesh::CopyVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    VerticesChanged();
}

void Mesh::VerticesChanged() {
    // Triangles that would point past the new vertices are dropped rather than kept dangling.
    const int count = static_cast<int>(vertices_.size());
    for (int index : triangles_) {
        // Only the upper bound needs testing, as SetTriangles has already refused negative
        // indices. One index 5 against four vertices clears the whole list.
        if (index >= count) {
            triangles_.clear();
            break;
        }
    }
    ++version_;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        throw OutOfRangeError("triangles");
    }
    const int count = static_cast<int>(vertices_.size());
    for (int index : triangles) {
        if (index < 0 || index >= count) {
            throw OutOfRangeError("triangles");
        }
    }
    // Reached only after every check, so a throw leaves the old triangles and version.
    triangles_ = std::move(triangles);
    ++version_;
}

}  // namespace sky
