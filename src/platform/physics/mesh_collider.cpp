/*
 * Describes a mesh-based shape, as hull or triangle surface; the setters also mark the collider
 * changed, which writing the public fields directly does not.
 */
#include "platform/physics/mesh_collider.h"

namespace sky {
void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    MarkChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    MarkChanged();
}

ShapeDesc MeshCollider::DescribeShape() const {
    ShapeDesc desc;
    desc.kind = convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    // A bare pointer: sharedMesh keeps the mesh alive.
    desc.mesh = sharedMesh.get();
    desc.meshVersion = sharedMesh != nullptr ? sharedMesh->version() : 0;
    return desc;
}

}  // namespace sky
