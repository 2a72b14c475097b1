#pragma once
// Mesh: triangles built at run time (a view cone, a ground patch). Triangles are index
// triples, clockwise seen from the front, as every mesh of the engine. Every change bumps the
// version, which is how the renderer (and colliders) know to upload or rebuild.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace sky {

class Mesh {
  public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<int>& triangles() const { return triangles_; }
    // Not checked against the vertices here: callers may set the triangles first. Users of the
    // mesh check that every index is in range before they read through it.
    void SetTriangles(std::vector<int> triangles);
    std::uint64_t version() const { return version_; }

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::uint64_t version_ = 0;
};

// True when the triangles are whole triples whose indices all name a vertex.
[[nodiscard]] bool HasValidTriangles(const Mesh& mesh);

}  // namespace sky
