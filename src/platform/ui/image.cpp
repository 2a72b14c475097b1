#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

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

}  // namespace sky
