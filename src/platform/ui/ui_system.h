#pragma once
// UiSystem: lays out the canvases of a world, builds the frame's draw list and turns the
// primary pointer into button clicks.
//
// Before Update: when the pointer went down or up this frame, the UI is laid out afresh and
// hit-tested topmost first (the reverse of the draw order). A press over a raycast target
// arms the nearest Button at or above it; a release over the same button clicks it.
// After LateUpdate: every enabled canvas on an active object is laid out and drawn into one
// list: world canvases, then screen canvases, each kind by sortingOrder and then the order the
// canvases were enabled; inside a canvas in tree order, parents before children. A Mask writes
// its shape into the stencil before its children and clears it after them.
#include <cstdint>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_frame.h"

namespace sky {

class Button;
class Canvas;
class Graphic;

class UiSystem final : public WorldSystem {
public:
    explicit UiSystem(World& world);
    int order() const override { return 50; }
    void BeforeUpdate() override;
    void AfterLateUpdate() override;
    void OnSceneUnloading() override;

    // Lays out every canvas and refreshes the draw list and the hit list.
    void Layout();
    const UiDrawList& drawList() const { return drawList_; }
    // The topmost raycast target under a screen point (pixels, y up) as of the last layout.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The button a press at the point would arm, as of the last layout.
    Button* ButtonAt(Vector2 screenPoint) const;

    void AddCanvas(Canvas& canvas);

private:
    struct HitEntry {
        ObjectId graphic;
        UiRect rect;
        UiStencil stencil;
        bool masked;
        UiRect maskRect;
    };
    struct MaskState {
        bool active = false;
        UiRect rect;
    };
    struct CanvasEntry {
        ObjectId canvas;
        std::uint64_t sequence;
    };

    void SortCanvases();
    void LayoutCanvas(Canvas& canvas);
    void Visit(GameObject& object, const UiFrame& parent, const MaskState& mask);
    void Dispatch();

    World* world_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Canvas*> drawOrder_;
    std::uint64_t nextSequence_ = 0;
    UiDrawList drawList_;
    std::vector<HitEntry> hits_;
    Ref<Button> pressed_;
};

}  // namespace sky
