#pragma once
// RenderLists: the live cameras, lights and mesh renderers of a world (enabled, on active
// objects). The renderer and the main-camera lookup read these lists instead of walking the
// scene tree. Each list keeps the order its items came alive in while none leaves; a leaving
// item's place is taken by the last one.
#include <vector>

#include "platform/core/slot_list.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/world.h"

namespace sky {

class RenderLists final : public WorldSystem {
public:
    explicit RenderLists(World&) {}
    int order() const override { return 40; }

    void Add(Camera& camera) { cameras_.Add(camera); }
    void Remove(Camera& camera) { cameras_.Remove(camera); }
    void Add(Light& light) { lights_.Add(light); }
    void Remove(Light& light) { lights_.Remove(light); }
    void Add(MeshRenderer& renderer) { meshRenderers_.Add(renderer); }
    void Remove(MeshRenderer& renderer) { meshRenderers_.Remove(renderer); }

    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<Light*>& lights() const { return lights_.items(); }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_.items(); }

private:
    template <class T, auto Slot>
    using List = SlotList<T, SlotRemoval::SwapAndPop, MemberSlot<Slot>>;

    List<Camera, &Camera::liveSlot_> cameras_;
    List<Light, &Light::liveSlot_> lights_;
    List<MeshRenderer, &MeshRenderer::liveSlot_> meshRenderers_;
};

}  // namespace sky
