#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/nine_slice.h"

namespace sky {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil,
                     UiDrawList& out) {
    if (color().a <= 0.0f) {
        return;
    }
    UiQuad quad = BaseQuad(frame, map, stencil);
    quad.texture = sprite.texture();
    // Without a picture there is nothing to slice: a plain colour fills the rect.
    if (type == Type::Sliced && quad.texture != nullptr) {
        PopulateSliced(frame, map, quad, out);
        return;
    }
    if (type == Type::Filled) {
        // Authored data bypasses SetFillAmount, so the draw clamps too.
        const float amount = std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            return;
        }
        switch (fillMethod) {
            case FillMethod::Horizontal:
                quad.fill = UiFill::Horizontal;
                break;
            case FillMethod::Vertical:
                quad.fill = UiFill::Vertical;
                break;
            case FillMethod::Radial360:
                quad.fill = UiFill::Radial360;
                break;
        }
        quad.fillAmount = amount;
        quad.fillOrigin = fillOrigin;
        quad.fillClockwise = fillClockwise;
    }
    out.Add(quad);
}

void Image::PopulateSliced(const UiFrame& frame, const UiScreenMap& map, const UiQuad& whole,
                           UiDrawList& out) const {
    const UiTexture& picture = *whole.texture;
    const UiRect local{frame.rectMin, frame.rectMin + frame.rectSize};
    const NineSlice slice = SliceRect(
        local, Vector2(static_cast<float>(picture.width), static_cast<float>(picture.height)),
        sliceBorder, sliceScale);
    // Every part turns about the image's own pivot, as the whole quad would.
    const Vector2 pivot = whole.min + whole.pivot * (whole.max - whole.min);
    UiQuad quad = whole;
    for (int i = 0; i < slice.count; ++i) {
        const SlicePart& part = slice.parts[static_cast<std::size_t>(i)];
        const Vector2 a = map(frame.ToCanvas(part.rect.min));
        const Vector2 b = map(frame.ToCanvas(part.rect.max));
        quad.min = glm::min(a, b);
        quad.max = glm::max(a, b);
        // Scaled to nothing (a panel growing in from 0): nothing to draw, and no pivot.
        if (quad.max.x <= quad.min.x || quad.max.y <= quad.min.y) {
            continue;
        }
        quad.uvMin = part.uv.min;
        quad.uvMax = part.uv.max;
        quad.pivot = (pivot - quad.min) / (quad.max - quad.min);
        out.Add(quad);
    }
}

}  // namespace sky
