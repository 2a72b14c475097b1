#pragma once
// Mesh: vertices and a triangle list built at run time (a view cone, a ground patch). Triangles
// are index triples, clockwise seen from the front, as every mesh of the engine. Renderers and
// colliders hold meshes shared; every change bumps the version, so each knows to upload or
// rebuild instead of keeping a stale copy.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace sky {

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Clears the triangles when some of them point past the new vertices.
    void SetVertices(std::vector<Vector3> vertices);
    // The same from a copy into the mesh's own storage, which allocates nothing once the mesh
    // has held as many vertices: for meshes rebuilt every frame.
    void CopyVertices(std::span<const Vector3> vertices);
    // Three indices per triangle. Throws OutOfRangeError("triangles") for a count that is not
    // a multiple of three or an index outside the vertices, leaving the mesh unchanged.
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> triangles);

    std::uint64_t version() const { return version_; }

private:
    // Ends every vertex change: drops triangles left dangling and bumps the version.
    void VerticesChanged();

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::uint64_t version_ = 1;
};

}  // namespace sky
