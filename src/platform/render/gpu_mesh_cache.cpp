/*
 * Keeps vertex and index buffers on the GPU for meshes held in main memory. Primitives are filled
 * in the constructor and looked up by type. Run-time meshes are looked up by address, and each
 * lookup uploads if needed and stamps the entry with the caller's frame number, which Sweep later
 * reads to decide what to free. Construction, lookup, sweeping and destruction all make OpenGL
 * calls, so they need the context current.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <vector>

namespace sky {
namespace {

// Frames a run-time mesh may go undrawn before its GPU copy is released.
constexpr std::uint64_t kIdleFrames = 120;

GpuMesh Create() {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBindVertexArray(0);
    return gpu;
}

void Upload(GpuMesh& gpu, const Mesh& mesh) {
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vector3)),
                 mesh.vertices().data(), GL_DYNAMIC_DRAW);
    // No bind is needed for the index buffer: the vertex array remembers the one Create bound to
    // it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(int)),
                 mesh.triangles().data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles().size());
}

// Resetting the names to 0 makes a second Release harmless, since OpenGL ignores deletes of 0.
void Release(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
    gpu = GpuMesh{};
}

}  // namespace

GpuMeshCache::GpuMeshCache() {
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        primitives_[i] = Create();
        Upload(primitives_[i], PrimitiveMesh(static_cast<PrimitiveType>(i)));
    }
}

GpuMeshCache::~GpuMeshCache() {
    for (GpuMesh& gpu : primitives_) {
        Release(gpu);
    }
    for (auto& [key, entry] : runTime_) {
        Release(entry.gpu);
    }
}

// A value outside the array, negative ones included once cast to unsigned, falls back to the first
// primitive.
const GpuMesh& GpuMeshCache::Primitive(PrimitiveType type) const {
    const auto index = static_cast<std::size_t>(type);
    return primitives_[index < primitives_.size() ? index : 0];
}

// The mesh must not be null. The returned pointer stays good until Sweep erases the entry, as
// rehashing does not move map elements.
const GpuMesh* GpuMeshCache::RunTime(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
    auto [at, added] = runTime_.try_emplace(mesh.get());
    Entry& entry = at->second;
    // A new mesh at the address of a dead one must not reuse the dead one's upload.
    const bool sameMesh = !added && entry.mesh.lock() == mesh;
    if (added) {
        entry.gpu = Create();
    }
    if (!sameMesh || entry.version != mesh->version()) {
        entry.mesh = mesh;
        entry.version = mesh->version();
        entry.drawable = !mesh->triangles().empty();
        if (entry.drawable) {
            Upload(entry.gpu, *mesh);
        }
    }
    entry.lastFrame = frame;
    return entry.drawable ? &entry.gpu : nullptr;
}

void GpuMeshCache::Sweep(std::uint64_t frame) {
    for (auto at = runTime_.begin(); at != runTime_.end();) {
        Entry& entry = at->second;
        // An entry last drawn at frame 80 survives frame 200 and goes at 201. The subtraction is
        // unsigned, so frame must not run behind lastFrame.
        if (entry.mesh.expired() || frame - entry.lastFrame > kIdleFrames) {
            Release(entry.gpu);
            at = runTime_.erase(at);
        } else {
            ++at;
        }
    }
}

}  // namespace sky
