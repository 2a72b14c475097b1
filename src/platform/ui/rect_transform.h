#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle (or the canvas).
//
//   anchors    anchorMin/anchorMax: fractions of the parent rect; equal anchors pin a point,
//              different ones stretch the rect with the parent
//   size       (anchorMax - anchorMin) * parent size + sizeDelta
//   position   the pivot (a fraction of the rect) sits at anchoredPosition from the anchor
//              reference point (the anchors' box, read at the pivot's fraction)
//   scale      the object's Transform localScale (x, y) scales the rect and its children
//              about the pivot
// Units are the canvas's: reference units on a screen canvas, canvas units on a world one.
//
// The rect owns the layout; the object's Transform mirrors it. After every layout the
// Transform's local position is the pivot relative to the parent rect's pivot, in parent units
// (z kept), so a screen canvas's UI objects have their world position in screen pixels (y up)
// and a world canvas's ones in world units. Moving the Transform instead (Instantiate at a
// position, a move tween on the Transform) is taken into anchoredPosition by the next layout or
// rect query. Rotation is drawn about each quad's own pivot but does not move children or hit
// tests. An object without a RectTransform under a canvas passes its parent's rect through.
#include <optional>

#include "platform/scene/component.h"
#include "platform/ui/ui_frame.h"

namespace sky {

class Canvas;
class Graphic;
class Mask;

// The UI components on a rect's object (enabled or not).
struct UiParts {
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    Canvas* canvas = nullptr;
};

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f};

    // The frame now, worked out from the parent chain (so it is current even between layouts).
    UiFrame ComputeFrame();
    // The local rect, relative to the pivot: min corner and size.
    UiRect rect();
    // The pivot: screen pixels (z 0) on a screen canvas, the world point on a world canvas.
    Vector3 position();
    void SetPosition(const Vector3& position);
    // The rect on the screen in pixels, y up; none when its canvas cannot see it.
    std::optional<UiRect> ScreenRect();

    Vector3 localScale() const;
    void SetLocalScale(const Vector3& scale);
    // Sets the size along an axis to size, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // One layout step: this rect's frame inside its parent's frame, mirrored into the Transform.
    UiFrame LayoutIn(const UiFrame& parent);
    // The object's UI components, looked up again only when its components change (the
    // layout walks every UI object every frame).
    UiParts parts();
    // The rect of an object, found without a dynamic cast.
    static RectTransform* Of(const GameObject& object);

private:
    // The parts as found when the object's component changes stood at `changes`.
    struct FoundParts {
        UiParts parts;
        std::uint32_t changes = 0;
        bool known = false;
    };

    // The local position last written into the Transform; a different one was moved by others.
    Vector2 mirrored_{0.0f};
    FoundParts parts_;
};

// The frame the children of object are laid out in (its rect, its canvas's root frame, or the
// frame of the nearest ancestor with one). A tree without a canvas gets a frame at the origin.
UiFrame ParentFrameOf(GameObject& object);

}  // namespace sky
