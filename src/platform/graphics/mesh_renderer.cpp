#include "platform/graphics/mesh_renderer.h"

#include "platform/data/type_registry.h"
#include "platform/graphics/live_list.h"

namespace sky {
namespace {

LiveList<MeshRenderer>& LiveRenderers() {
    static LiveList<MeshRenderer> list;
    return list;
}

}  // namespace

const bool MeshRenderer::kDeclared = [] {
    DeclareType<MeshRenderer, Behaviour>("MeshRenderer")
        .Field("mesh", &MeshRenderer::primitive_)
        .Field("color", &MeshRenderer::color_)
        .Field("transparent", &MeshRenderer::transparent_);
    return true;
}();

MeshRenderer::~MeshRenderer() {
    LiveRenderers().Remove(liveSlot_, &MeshRenderer::liveSlot_);
}

void MeshRenderer::OnEnable() {
    LiveRenderers().Add(*this, liveSlot_);
}

void MeshRenderer::OnDisable() {
    LiveRenderers().Remove(liveSlot_, &MeshRenderer::liveSlot_);
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return LiveRenderers().items();
}

}  // namespace sky
