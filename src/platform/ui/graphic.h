#pragma once
// Graphic: the base of everything the UI draws (Image, Text). It has a colour and a raycast
// target flag: hit tests find the topmost raycast target under the pointer, and the click goes
// to the nearest Button on that object or above it.
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_frame.h"

namespace sky {

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    bool raycastTarget = true;

    // The stencil use of this graphic, given the one of its place in the tree (InsideMask
    // under a Mask, None elsewhere). A cut-out image overrides it to draw outside the mask;
    // hit tests follow the same rule, so taps land only where the graphic shows.
    virtual UiStencil StencilMode(UiStencil placed) const { return placed; }

    // Adds the quads of this graphic laid out in frame; map takes canvas space to the screen.
    virtual void Populate(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil,
                          UiDrawList& out) = 0;

protected:
    // The fields a quad takes from the graphic and its frame.
    UiQuad BaseQuad(const UiFrame& frame, const UiScreenMap& map, UiStencil stencil) const;

private:
    friend struct GraphicFields;
    Color color_{1.0f};
};

}  // namespace sky
