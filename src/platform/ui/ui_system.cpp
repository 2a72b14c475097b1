/*
 * Turns the canvases into draw steps and hit rectangles, and pointer presses into button clicks.
 * Layout sorts the canvases and walks each root canvas depth first, filling drawSteps_ and hits_
 * from back to front. drawList() replays the steps into quads when first asked after a layout,
 * while Raycast reads the hits from the end to find the topmost. Steps and hits name graphics by
 * id and resolve them again on use, because a graphic may be gone by then.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "platform/input/pointer.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/hierarchy_moves.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace sky {
namespace {

bool IsLive(const Behaviour* behaviour) {
    return behaviour != nullptr && behaviour->isActiveAndEnabled();
}

// A canvas inside another canvas's tree is drawn with that tree, not on its own.
bool IsRootCanvas(const Canvas& canvas) {
    // The climb starts at the parent, so a canvas does not count against itself. A disabled outer
    // canvas is passed over, which lets the inner one draw on its own.
    for (GameObject* up = canvas.gameObject().parent(); up != nullptr; up = up->parent()) {
        if (IsLive(up->GetComponent<Canvas>())) {
            return false;
        }
    }
    return true;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(&world) {}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas again is harmless: it keeps its entry and its first sequence number, and so
    // its place among equals.
    const bool known =
        std::any_of(canvases_.begin(), canvases_.end(),
                    [&](const CanvasEntry& entry) { return entry.canvas == canvas.id(); });
    if (!known) {
        canvases_.push_back({canvas.id(), nextSequence_++});
        orderKnown_ = false;
    }
}

void UiSystem::SortCanvases() {
    if (CanvasesChanged()) {
        RebuildDrawOrder();
    }
}

// One pass over the known canvases: those that are gone leave the list (disabled ones stay:
// they come back in place when enabled again), and any change to what decides the draw order
// is noted in the entries.
bool UiSystem::CanvasesChanged() {
    // Reparenting can change which canvases are roots without altering any entry, so the count of
    // hierarchy moves is compared as well.
    bool changed = !orderKnown_ || orderMoves_ != HierarchyMoves::count;
    std::erase_if(canvases_, [&](CanvasEntry& entry) {
        const auto* canvas = static_cast<const Canvas*>(Object::Resolve(entry.canvas));
        if (canvas == nullptr) {
            changed = true;
            return true;
        }
        const bool live = IsLive(canvas);
        if (entry.worldSpace != canvas->isWorldSpace() ||
            entry.sortingOrder != canvas->sortingOrder || entry.live != live) {
            entry.worldSpace = canvas->isWorldSpace();
            entry.sortingOrder = canvas->sortingOrder;
            entry.live = live;
            changed = true;
        }
        return false;
    });
    return changed;
}

void UiSystem::RebuildDrawOrder() {
    // World canvases first, then by sortingOrder, then in the order they were first enabled:
    // the sequence makes every key distinct, so an unstable sort gives the stable order (and,
    // unlike std::stable_sort, never allocates).
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        // For example, screen canvases with sortingOrder 0, 0 and -1, added in that order, and a
        // world canvas with 5 come out as world, -1, then the two zeros as added.
        if (a.worldSpace != b.worldSpace) {
            return a.worldSpace;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.sequence < b.sequence;
    });
    drawOrder_.clear();
    for (const CanvasEntry& entry : canvases_) {
        // Needs no null check, because CanvasesChanged has just removed the entries that no longer
        // resolve. The same pass before each layout keeps the raw pointers in drawOrder_ from
        // outliving their canvases.
        auto* canvas = static_cast<Canvas*>(Object::Resolve(entry.canvas));
        if (entry.live && IsRootCanvas(*canvas)) {
            drawOrder_.push_back(canvas);
        }
    }
    orderMoves_ = HierarchyMoves::count;
    orderKnown_ = true;
}

// Rebuilds steps and hits from nothing and marks the draw list stale, without building it. A
// layout made just to place a click therefore produces no quads.
void UiSystem::Layout() {
    drawSteps_.clear();
    stencilQuads_.clear();
    drawListCurrent_ = false;
    hits_.clear();
    SortCanvases();
    for (Canvas* canvas : drawOrder_) {
        LayoutCanvas(*canvas);
    }
}

const UiDrawList& UiSystem::drawList() {
    if (!drawListCurrent_) {
        BuildDrawList();
    }
    return drawList_;
}

void UiSystem::BuildDrawList() {
    drawList_.Clear();
    for (const DrawStep& step : drawSteps_) {
        // A step without a graphic id stands for a mask quad and is found by index. A graphic that
        // has gone since the layout is skipped.
        if (!step.graphic) {
            drawList_.Add(stencilQuads_[step.quad]);
        } else if (auto* graphic = static_cast<Graphic*>(Object::Resolve(step.graphic))) {
            graphic->Populate(step.frame, step.map, step.stencil, drawList_);
        }
    }
    drawListCurrent_ = true;
}

void UiSystem::AddStencilQuad(const UiQuad& quad) {
    // The index is taken before the push, so it names the quad about to be added. An index also
    // survives the vector moving its storage as it grows.
    drawSteps_.push_back({.quad = static_cast<std::uint32_t>(stencilQuads_.size())});
    stencilQuads_.push_back(quad);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    const UiFrame root = canvas.RootFrame();
    GameObject& object = canvas.gameObject();
    // The canvas object's own graphic (rare, but allowed) draws under its children.
    Visit(object, root, MaskState{});
}

// Handles one object and then its children, handing down the frame and the mask. Testing
// activeSelf is enough, since the walk does not descend below an inactive object.
void UiSystem::Visit(GameObject& object, const UiFrame& parent, const MaskState& mask) {
    if (!object.activeSelf()) {
        return;
    }
    RectTransform* rect = RectTransform::Of(object);
    const UiParts parts = rect != nullptr
                              ? rect->parts()
                              : UiParts{object.GetComponent<Graphic>(), object.GetComponent<Mask>(),
                                        object.GetComponent<Canvas>()};
    UiFrame frame = parent;
    // A live nested canvas starts again from its own root frame but keeps its place in the draw
    // order and the mask around it. An object with neither a live canvas nor a RectTransform
    // passes its parent's frame on unchanged.
    if (IsLive(parts.canvas)) {
        frame = parts.canvas->RootFrame();
    } else if (rect != nullptr) {
        frame = rect->LayoutIn(parent);
    }

    Graphic* graphic = IsLive(parts.graphic) ? parts.graphic : nullptr;
    Mask* maskComponent = parts.mask;
    const bool masking = IsLive(maskComponent);

    // Stays empty when the frame has no canvas or the canvas gives no map for this spot. The
    // object then draws nothing, takes no hits and opens no mask, but its children are still
    // visited.
    std::optional<UiScreenMap> map;
    UiRect screen;
    if (graphic != nullptr || masking) {
        const UiRect onCanvas = frame.CanvasRect();
        map = frame.canvas != nullptr ? frame.canvas->ScreenMapAt(onCanvas.center())
                                      : std::optional<UiScreenMap>();
        if (map) {
            screen = (*map)(onCanvas);
        }
    }

    UiQuad maskQuad;
    // A copy, so a mask opened here reaches this object and its descendants but not its siblings.
    MaskState inner = mask;
    if (masking && map) {
        maskQuad.min = screen.min;
        maskQuad.max = screen.max;
        maskQuad.rotationDegrees = frame.rotation;
        maskQuad.pivot = frame.pivotFraction();
        // The cast yields null for a missing or disabled graphic as well as for one that is not an
        // image; the mask quad then has no texture.
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            maskQuad.texture = image->sprite.texture();
        }
        maskQuad.stencil = UiStencil::WriteMask;
        AddStencilQuad(maskQuad);
        inner.active = true;
        inner.rect = screen;
    }

    if (graphic != nullptr && map) {
        // A mask's own graphic is placed inside the mask it writes.
        const MaskState& placedIn = masking ? inner : mask;
        // The surroundings propose a stencil mode and the graphic decides: its answer is used both
        // for drawing and for hit testing.
        const UiStencil stencil =
            graphic->StencilMode(placedIn.active ? UiStencil::InsideMask : UiStencil::None);
        // With showMaskGraphic off the graphic is not drawn, yet it can still take hits below.
        if (!masking || maskComponent->showMaskGraphic) {
            drawSteps_.push_back({graphic->id(), 0, stencil, frame, *map});
        }
        if (graphic->raycastTarget) {
            hits_.push_back({graphic->id(), screen, stencil, placedIn.active, placedIn.rect});
        }
    }

    // Children follow their parent, and later siblings follow earlier ones, so they draw on top
    // and are hit first.
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Visit(object.child(i), frame, inner);
    }

    // The same condition as for the opening quad, so each WriteMask is closed by a ClearMask of
    // the same shape once the children are done.
    if (masking && map) {
        maskQuad.stencil = UiStencil::ClearMask;
        AddStencilQuad(maskQuad);
    }
}

Graphic* UiSystem::Raycast(Vector2 point) const {
    // Counts down safely with an unsigned index: three hits are tried as 2, 1, 0, and an empty
    // list ends at once.
    for (std::size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& hit = hits_[i];
        if (!hit.rect.Contains(point)) {
            continue;
        }
        if (hit.masked && hit.stencil == UiStencil::InsideMask && !hit.maskRect.Contains(point)) {
            continue;
        }
        if (hit.masked && hit.stencil == UiStencil::OutsideMask && hit.maskRect.Contains(point)) {
            continue;
        }
        auto* graphic = static_cast<Graphic*>(Object::Resolve(hit.graphic));
        // A graphic destroyed or disabled since the layout does not block the point; the search
        // goes on to the one beneath.
        if (IsLive(graphic)) {
            return graphic;
        }
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vector2 point) const {
    Graphic* graphic = Raycast(point);
    if (graphic == nullptr) {
        return nullptr;
    }
    // Climbs from the graphic that was hit to the nearest live button, so a label inside a button
    // presses it. Since Raycast returns a single graphic, one with no button above it hides the
    // buttons behind it.
    for (GameObject* object = &graphic->gameObject(); object != nullptr;
         object = object->parent()) {
        if (auto* button = object->GetComponent<Button>(); IsLive(button)) {
            return button;
        }
    }
    return nullptr;
}

void UiSystem::BeforeUpdate() {
    if (Pointer::GetButtonDown() || Pointer::GetButtonUp()) {
        // The hits must match where things are now, before this frame's updates, so the layout
        // comes before the dispatch. Frames without a press or release skip both.
        Layout();
        Dispatch();
    }
}

void UiSystem::Dispatch() {
    const Vector2 at = Pointer::position();
    // The press is handled before the release, so a quick tap with both in the same frame still
    // clicks.
    if (Pointer::GetButtonDown()) {
        pressed_ = ButtonAt(at);
    }
    if (!Pointer::GetButtonUp()) {
        return;
    }
    Button* released = ButtonAt(at);
    Button* pressed = pressed_.Get();
    // Any release ends the press, whether it clicks or not, and the reference is cleared before
    // the handler runs.
    pressed_.Reset();
    // A click needs press and release on the same button: pressing one and letting go over another
    // does nothing. A press that found no button cannot match, as released is not null past the
    // first test.
    if (released == nullptr || released != pressed) {
        return;
    }
    GuardedCall(released, "onClick", [released] { released->Click(); });
}

// Lays out again after the late updates, so that the draw list shows what they moved.
void UiSystem::AfterLateUpdate() {
    Layout();
}

void UiSystem::OnSceneUnloading() {
    // Forgets a press begun in the old scene, so that its release in the next one clicks nothing.
    pressed_.Reset();
}

}  // namespace sky
