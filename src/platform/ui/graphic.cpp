/*
 * Fills the quad fields that graphics share: the frame's rect mapped to the screen, with its
 * rotation, pivot, colour and stencil.
 */
#include "platform/ui/graphic.h"

namespace sky {

UiQuad Graphic::BaseQuad(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil) const {
    const UiRect screen = map(frame.CanvasRect());
    UiQuad quad;
    quad.min = screen.min;
    quad.max = screen.max;
    quad.rotationDegrees = frame.rotation;
    quad.pivot = frame.pivotFraction();
    quad.color = color_;
    quad.stencil = stencil;
    return quad;
}

}  // namespace sky
