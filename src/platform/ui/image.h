#pragma once
// Image: a sprite (or a plain colour without one) stretched over its rect. A Sliced image
// keeps its sprite's corners at their own size and stretches only the edges and the centre
// (nine-slice, see nine_slice.h): sliceBorder gives left, bottom, right and top in sprite
// pixels, and one sprite pixel spans sliceScale local units. A Filled image
// shows only fillAmount of itself: from an edge (Horizontal, Vertical) or as a pie
// (Radial360), starting at fillOrigin and turning clockwise or not; the renderer cuts the
// quad. Hit tests use the whole rect whatever the fill. In data the type is "imageType" ("type"
// names the component).
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace sky {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Vector4 sliceBorder{0.0f};
    float sliceScale = 1.0f;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a gauge may be handed a value just outside; NaN counts as empty).
    void SetFillAmount(float amount);

    void Populate(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil,
                  UiDrawList& out) override;

private:
    friend struct ImageFields;
    void PopulateSliced(const UiFrame& frame, const UiScreenMap& map, const UiQuad& whole,
                        UiDrawList& out) const;

    float fillAmount_ = 1.0f;
};

}  // namespace sky
