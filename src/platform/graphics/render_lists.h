#pragma once
// RenderLists: the live cameras, lights and mesh renderers of a world (enabled, on active
// objects). The renderer and the main-camera lookup read these lists instead of walking the
// scene tree. Each list keeps the order its items came alive in while none leaves; a leaving
// item's place is taken by the last one.
#include <cstdint>
#include <vector>

#include "platform/core/slot_list.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/hierarchy_moves.h"
#include "platform/scene/tag_changes.h"
#include "platform/scene/world.h"

namespace sky {

class RenderLists final : public WorldSystem {
public:
    explicit RenderLists(World&) {}
    int order() const override { return 40; }

    void Add(Camera& camera) {
        cameras_.Add(camera);
        mainCamera_.known = false;
    }
    void Remove(Camera& camera) {
        cameras_.Remove(camera);
        mainCamera_.known = false;
    }
    void Add(Light& light) { lights_.Add(light); }
    void Remove(Light& light) { lights_.Remove(light); }
    void Add(MeshRenderer& renderer) { meshRenderers_.Add(renderer); }
    void Remove(MeshRenderer& renderer) { meshRenderers_.Remove(renderer); }

    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<Light*>& lights() const { return lights_.items(); }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_.items(); }

    // The main camera last found (Camera::main), while it still holds: no camera came or went,
    // no tag changed and no object moved in the hierarchy since. Asked for many times a frame.
    bool KnowsMainCamera() const {
        return mainCamera_.known && mainCamera_.moves == HierarchyMoves::count &&
               mainCamera_.tags == TagChanges::count;
    }
    Camera* knownMainCamera() const { return mainCamera_.camera; }
    void RememberMainCamera(Camera* camera) const {
        mainCamera_ = {camera, HierarchyMoves::count, TagChanges::count, true};
    }

private:
    template <class T, auto Slot>
    using List = SlotList<T, SlotRemoval::SwapAndPop, MemberSlot<Slot>>;

    List<Camera, &Camera::liveSlot_> cameras_;
    List<Light, &Light::liveSlot_> lights_;
    List<MeshRenderer, &MeshRenderer::liveSlot_> meshRenderers_;

    struct MainCameraMemo {
        Camera* camera = nullptr;
        std::uint64_t moves = 0;
        std::uint64_t tags = 0;
        bool known = false;
    };
    mutable MainCameraMemo mainCamera_;  // a cache: finding it again gives the same camera
};

}  // namespace sky
