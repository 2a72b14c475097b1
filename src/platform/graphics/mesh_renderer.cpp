#include "platform/graphics/mesh_renderer.h"

#include "platform/data/type_registry.h"
#include "platform/graphics/render_lists.h"

namespace sky {

const bool MeshRenderer::kDeclared = [] {
    DeclareType<MeshRenderer, Behaviour>("MeshRenderer")
        .Field("mesh", &MeshRenderer::primitive_)
        .Field("color", &MeshRenderer::color_)
        .Field("transparent", &MeshRenderer::transparent_);
    return true;
}();

void MeshRenderer::OnEnable() {
    world()->System<RenderLists>().Add(*this);
}

void MeshRenderer::OnDisable() {
    world()->System<RenderLists>().Remove(*this);
}

}  // namespace sky
