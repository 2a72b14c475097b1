/*
 * Lays a UI rect out inside its parent's frame and keeps the object's Transform in step. Queries
 * climb through ParentFrameOf and ComputeFrame to the nearest enabled canvas, or to the top of the
 * tree, then lay out each rect on the way back down, so a query also writes the Transforms of the
 * rects it passes. LayoutIn and SetPosition share mirrored_, the last position written, to tell
 * their own writes from moves made elsewhere.
 */
#include "platform/ui/rect_transform.h"

#include "platform/data/type_registry.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"

namespace sky {
namespace {

// A disabled canvas counts as absent, so its object is laid out like an ordinary rect.
Canvas* OwnCanvas(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->enabledSelf() ? canvas : nullptr;
}

float LocalRotation(const Transform& transform) {
    const Quaternion& rotation = transform.localRotation();
    // A unit quaternion with w at 1 is no rotation, so the Euler conversion is skipped.
    if (rotation.w >= 1.0f) {
        return 0.0f;
    }
    const float z = transform.localEulerAngles().z;
    // Brings the angle to at most 180 either way: 350 becomes -10.
    return z > 180.0f ? z - 360.0f : z;
}

Vector2 Divide(Vector2 value, Vector2 by) {
    return {by.x != 0.0f ? value.x / by.x : value.x, by.y != 0.0f ? value.y / by.y : value.y};
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    const TypeInfo* type = TypeOf<RectTransform>();
    // A UI object's rect is nearly always its first component after the transform: looking
    // there first spares the walk the transform's own memory.
    if (object.componentCount() > 1) {
        Component& second = object.component(1);
        // The class is final, so an equal type is an exact match and the static cast holds.
        if (second.type() == type && !second.isDestroyPending()) {
            return static_cast<RectTransform*>(&second);
        }
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        if (component.type() == type && !component.isDestroyPending()) {
            return static_cast<RectTransform*>(&component);
        }
    }
    return nullptr;
}

UiParts RectTransform::parts() {
    const GameObject& object = gameObject();
    // Components leave the object only through a change that the count records, so the
    // pointers found stay valid while it holds.
    if (!parts_.known || parts_.changes != object.componentChanges()) {
        parts_ = {{object.GetComponent<Graphic>(), object.GetComponent<Mask>(),
                   object.GetComponent<Canvas>()},
                  object.componentChanges(),
                  true};
    }
    return parts_.parts;
}

UiFrame ParentFrameOf(GameObject& object) {
    for (GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        // The canvas is tested before the rect because an object may have both, and its root frame
        // then takes precedence over the anchors.
        if (Canvas* canvas = OwnCanvas(*up)) {
            return canvas->RootFrame();
        }
        if (auto* rect = up->GetComponent<RectTransform>()) {
            return rect->ComputeFrame();
        }
    }
    return UiFrame{};
}

UiFrame RectTransform::ComputeFrame() {
    if (Canvas* canvas = OwnCanvas(gameObject())) {
        return canvas->RootFrame();
    }
    return LayoutIn(ParentFrameOf(gameObject()));
}

UiFrame RectTransform::LayoutIn(const UiFrame& parent) {
    // For a parent rect from -540 with size 1080, anchors both at 0 give a reference of -540;
    // anchors 0 and 1 with pivot 0.5 give 0.
    const Vector2 reference =
        parent.rectMin + parent.rectSize * glm::mix(anchorMin, anchorMax, pivot);
    Transform& own = transform();
    const Vector3 local = own.localPosition();
    // The exact comparison works because both values were written from the same floats. With a
    // reference of -540, a Transform moved to x -500 yields an anchoredPosition of 40. Since
    // mirrored_ starts at zero, a new Transform at the origin leaves the authored anchoredPosition
    // alone.
    if (local.x != mirrored_.x || local.y != mirrored_.y) {
        anchoredPosition = Vector2(local) - reference;
    }
    const Vector2 pivotLocal = reference + anchoredPosition;
    UiFrame frame;
    // Anchors 0 and 1 in a parent 1080 wide with a sizeDelta of -40 give a width of 1040.
    frame.rectSize = (anchorMax - anchorMin) * parent.rectSize + sizeDelta;
    frame.rectMin = -pivot * frame.rectSize;
    frame.pivotInCanvas = parent.ToCanvas(pivotLocal);
    frame.scale = parent.scale * Vector2(own.localScale());
    frame.rotation = parent.rotation + LocalRotation(own);
    frame.canvas = parent.canvas;
    own.SetLocalPosition({pivotLocal.x, pivotLocal.y, local.z});
    // Must record exactly what was just written, or the next layout would take it for an outside
    // move.
    mirrored_ = pivotLocal;
    return frame;
}

UiRect RectTransform::rect() {
    const UiFrame frame = ComputeFrame();
    return {frame.rectMin, frame.rectMin + frame.rectSize};
}

Vector3 RectTransform::position() {
    const UiFrame frame = ComputeFrame();
    if (frame.canvas != nullptr) {
        return frame.canvas->CanvasToWorld(frame.pivotInCanvas);
    }
    return {frame.pivotInCanvas.x, frame.pivotInCanvas.y, 0.0f};
}

void RectTransform::SetPosition(const Vector3& position) {
    if (Canvas* canvas = OwnCanvas(gameObject())) {
        if (canvas->isWorldSpace()) {
            transform().SetPosition(position);
        }
        // RootFrame places a screen canvas at the screen centre, so a position set on one is
        // ignored.
        return;
    }
    const UiFrame parent = ParentFrameOf(gameObject());
    const Vector2 canvasPoint =
        parent.canvas != nullptr ? parent.canvas->WorldToCanvas(position) : Vector2(position);
    // Undoes the parent's offset and scale but no rotation: canvas x 740 with the parent's pivot
    // at 540 and scale 2 gives local x 100.
    const Vector2 local = Divide(canvasPoint - parent.pivotInCanvas, parent.scale);
    const Vector2 reference =
        parent.rectMin + parent.rectSize * glm::mix(anchorMin, anchorMax, pivot);
    anchoredPosition = local - reference;
    Transform& own = transform();
    own.SetLocalPosition({local.x, local.y, own.localPosition().z});
    // Without this, the next layout would recompute anchoredPosition against the parent's size at
    // that time, losing the anchored offset if the parent had been resized.
    mirrored_ = local;
}

std::optional<UiRect> RectTransform::ScreenRect() {
    const UiFrame frame = ComputeFrame();
    if (frame.canvas == nullptr) {
        return std::nullopt;
    }
    const UiRect onCanvas = frame.CanvasRect();
    // The scale is measured at the rect's centre and applied to the whole rect, so perspective
    // across it is not followed.
    const auto map = frame.canvas->ScreenMapAt(onCanvas.center());
    if (!map) {
        return std::nullopt;
    }
    return (*map)(onCanvas);
}

Vector3 RectTransform::localScale() const {
    return transform().localScale();
}

void RectTransform::SetLocalScale(const Vector3& scale) {
    transform().SetLocalScale(scale);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const UiFrame parent = ParentFrameOf(gameObject());
    // Solves the layout's size formula for sizeDelta: size 300 with anchors 0 and 1 in a parent of
    // 1080 gives -780. The result holds for the parent's present size; stretched anchors still
    // follow later changes.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent.rectSize[i];
}

}  // namespace sky
