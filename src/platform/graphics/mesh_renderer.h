#pragma once
// MeshRenderer: draws one mesh (a built-in primitive, or a mesh built at run time) with its
// object's pose, in one material colour, opaque or transparent (blended, drawn after the
// opaque ones from back to front). Built-in meshes are drawn with back faces culled; a run-time
// mesh is drawn from both sides, as such meshes are often open surfaces.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/types.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/primitive_mesh.h"
#include "platform/scene/component.h"

namespace sky {

class MeshRenderer final : public Behaviour {
public:
    PrimitiveType primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type) { primitive_ = type; }
    // A run-time mesh replaces the primitive while it is set. It is shared with whoever builds
    // it (and may be with a collider), so its owner can be destroyed first.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The mesh drawn: the run-time one or the primitive.
    const Mesh& drawnMesh() const { return mesh_ ? *mesh_ : PrimitiveMesh(primitive_); }

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderLists;
    friend struct GraphicsFields;

    PrimitiveType primitive_ = PrimitiveType::Cube;
    std::shared_ptr<Mesh> mesh_;
    Color color_{1.0f};
    bool transparent_ = false;
    std::int32_t liveSlot_ = -1;
};

}  // namespace sky
