#pragma once
// UiSystem: lays out the canvases of a world, builds the frame's draw list and turns the
// primary pointer into button clicks.
//
// Before Update: when the pointer went down or up this frame, the UI is laid out afresh and
// hit-tested topmost first (the reverse of the draw order). A press over a raycast target
// arms the nearest Button at or above it; a release over the same button clicks it.
// After LateUpdate: every enabled canvas on an active object is laid out, and what it draws is
// noted in one order: world canvases, then screen canvases, each kind by sortingOrder and then
// the order the canvases were enabled; inside a canvas in tree order, parents before children.
// A Mask writes its shape into the stencil before its children and clears it after them. The
// graphics fill the draw list from the last layout when the list is first asked for (the
// renderer asks once a frame), so a run that draws nothing (headless) builds no quads; a graphic
// destroyed since the layout is left out.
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

    // Lays out every canvas and refreshes the hit list and what the draw list is made of.
    void Layout();
    // The quads of the last layout.
    const UiDrawList& drawList();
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
    // One step of the draw list: a graphic to fill in where the layout placed it, or a
    // stencil quad of a mask.
    struct DrawStep {
        ObjectId graphic;  // none: the step is stencilQuads_[quad]
        std::uint32_t quad = 0;
        UiStencil stencil = UiStencil::None;
        UiFrame frame;
        UiScreenMap map;
    };
    struct MaskState {
        bool active = false;
        UiRect rect;
    };
    // A canvas known to the system, with the values its place in the draw order was last
    // worked out from.
    struct CanvasEntry {
        ObjectId canvas;
        std::uint64_t sequence;
        bool worldSpace = false;
        int sortingOrder = 0;
        bool live = false;
    };

    // Refreshes drawOrder_, working it out again only when a canvas came or went, was enabled
    // or disabled, changed its kind or its sortingOrder, or an object moved in the hierarchy
    // (which decides which canvases are drawn inside another's tree).
    void SortCanvases();
    bool CanvasesChanged();
    void RebuildDrawOrder();
    void LayoutCanvas(Canvas& canvas);
    void Visit(GameObject& object, const UiFrame& parent, const MaskState& mask);
    void Dispatch();
    void AddStencilQuad(const UiQuad& quad);
    void BuildDrawList();

    World* world_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Canvas*> drawOrder_;  // valid while no entry changed (CanvasesChanged)
    std::uint64_t nextSequence_ = 0;
    std::uint64_t orderMoves_ = 0;  // HierarchyMoves::count when drawOrder_ was worked out
    bool orderKnown_ = false;
    std::vector<DrawStep> drawSteps_;
    std::vector<UiQuad> stencilQuads_;
    UiDrawList drawList_;
    bool drawListCurrent_ = true;  // drawList_ holds the quads of drawSteps_
    std::vector<HitEntry> hits_;
    Ref<Button> pressed_;
};

}  // namespace sky
