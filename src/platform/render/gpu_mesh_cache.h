#pragma once
// The meshes on the GPU: the built-in primitives, uploaded once, and run-time meshes, uploaded
// when first drawn and again whenever their version changes. A run-time entry is dropped once
// its mesh is gone or has not been drawn for a while.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl.h"

#include "platform/graphics/mesh.h"
#include "platform/graphics/primitive_mesh.h"

namespace sky {

// Vertex positions at attribute 0; per-instance attributes are bound by the scene pass.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GpuMeshCache {
public:
    GpuMeshCache();
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh& Primitive(PrimitiveType type) const;
    // Null for a mesh with nothing valid to draw (no triangles, or an index out of range).
    const GpuMesh* RunTime(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
    // Drops entries of meshes that are gone or were not drawn for a while.
    void Sweep(std::uint64_t frame);
    std::size_t runTimeCount() const { return runTime_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        bool drawable = false;
        GpuMesh gpu;
    };

    std::array<GpuMesh, kPrimitiveTypeCount> primitives_{};
    std::unordered_map<const Mesh*, Entry> runTime_;
};

}  // namespace sky
