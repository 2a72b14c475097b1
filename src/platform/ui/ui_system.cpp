#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "platform/input/pointer.h"
#include "platform/scene/guarded_call.h"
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
    const bool known =
        std::any_of(canvases_.begin(), canvases_.end(),
                    [&](const CanvasEntry& entry) { return entry.canvas == canvas.id(); });
    if (!known) {
        canvases_.push_back({canvas.id(), nextSequence_++});
    }
}

void UiSystem::SortCanvases() {
    // Canvases that are gone leave the list; disabled ones stay (they come back in place when
    // enabled again) but are not drawn.
    std::erase_if(canvases_, [](const CanvasEntry& entry) {
        return Object::Resolve(entry.canvas) == nullptr;
    });
    drawOrder_.clear();
    for (const CanvasEntry& entry : canvases_) {
        auto* canvas = static_cast<Canvas*>(Object::Resolve(entry.canvas));
        if (IsLive(canvas) && IsRootCanvas(*canvas)) {
            drawOrder_.push_back(canvas);
        }
    }
    // canvases_ is in sequence order, so a stable order needs only the two keys (insertion
    // sort: the list is short and std::stable_sort may allocate).
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->isWorldSpace() != b->isWorldSpace()) {
            return a->isWorldSpace();
        }
        return a->sortingOrder < b->sortingOrder;
    };
    for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(drawOrder_[j], drawOrder_[j - 1]); --j) {
            std::swap(drawOrder_[j], drawOrder_[j - 1]);
        }
    }
}

void UiSystem::Layout() {
    drawList_.Clear();
    hits_.clear();
    SortCanvases();
    for (Canvas* canvas : drawOrder_) {
        LayoutCanvas(*canvas);
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    const UiFrame root = canvas.RootFrame();
    GameObject& object = canvas.gameObject();
    // The canvas object's own graphic (rare, but allowed) draws under its children.
    Visit(object, root, MaskState{});
}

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
    if (IsLive(parts.canvas)) {
        frame = parts.canvas->RootFrame();
    } else if (rect != nullptr) {
        frame = rect->LayoutIn(parent);
    }

    Graphic* graphic = IsLive(parts.graphic) ? parts.graphic : nullptr;
    Mask* maskComponent = parts.mask;
    const bool masking = IsLive(maskComponent);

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
    MaskState inner = mask;
    if (masking && map) {
        maskQuad.min = screen.min;
        maskQuad.max = screen.max;
        maskQuad.rotationDegrees = frame.rotation;
        maskQuad.pivot = frame.pivotFraction();
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            maskQuad.texture = image->sprite.texture();
        }
        maskQuad.stencil = UiStencil::WriteMask;
        drawList_.Add(maskQuad);
        inner.active = true;
        inner.rect = screen;
    }

    if (graphic != nullptr && map) {
        // A mask's own graphic is placed inside the mask it writes.
        const MaskState& placedIn = masking ? inner : mask;
        const UiStencil stencil =
            graphic->StencilMode(placedIn.active ? UiStencil::InsideMask : UiStencil::None);
        if (!masking || maskComponent->showMaskGraphic) {
            graphic->Populate(frame, *map, stencil, drawList_);
        }
        if (graphic->raycastTarget) {
            hits_.push_back({graphic->id(), screen, stencil, placedIn.active, placedIn.rect});
        }
    }

    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Visit(object.child(i), frame, inner);
    }

    if (masking && map) {
        maskQuad.stencil = UiStencil::ClearMask;
        drawList_.Add(maskQuad);
    }
}

Graphic* UiSystem::Raycast(Vector2 point) const {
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
        Layout();
        Dispatch();
    }
}

void UiSystem::Dispatch() {
    const Vector2 at = Pointer::position();
    if (Pointer::GetButtonDown()) {
        pressed_ = ButtonAt(at);
    }
    if (!Pointer::GetButtonUp()) {
        return;
    }
    Button* released = ButtonAt(at);
    Button* pressed = pressed_.Get();
    pressed_.Reset();
    if (released == nullptr || released != pressed) {
        return;
    }
    GuardedCall(released, "onClick", [released] { released->Click(); });
}

void UiSystem::AfterLateUpdate() {
    Layout();
}

void UiSystem::OnSceneUnloading() {
    pressed_.Reset();
}

}  // namespace sky
