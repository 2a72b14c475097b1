#pragma once
// A collider shaped by a mesh. Convex: the convex hull of the mesh's vertices (triangles are
// not needed), usable as a trigger and on moving bodies. Not convex: the triangle surface,
// for static colliders only; on a body it falls back to the hull. Without a mesh (or with
// too few vertices) the collider has no shape and touches nothing.
#include <memory>

#include "platform/graphics/mesh.h"
#include "platform/physics/collider.h"

namespace sky {

class MeshCollider final : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    void SetConvex(bool value);
    ShapeDesc DescribeShape() const override;
};

}  // namespace sky
