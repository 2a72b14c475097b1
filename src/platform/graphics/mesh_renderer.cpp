/*
 * Keeps the renderer in the world's RenderLists from OnEnable until OnDisable.
 */
#include "platform/graphics/mesh_renderer.h"

#include "platform/graphics/render_lists.h"

namespace sky {

void MeshRenderer::OnEnable() {
    world()->System<RenderLists>().Add(*this);
}

void MeshRenderer::OnDisable() {
    world()->System<RenderLists>().Remove(*this);
}

}  // namespace sky
