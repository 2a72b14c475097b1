#include "platform/ui/graphic.h"

#include "platform/data/type_registry.h"

namespace sky {

struct GraphicFields {
    static inline const auto kDeclared = DeclareType<Graphic, Behaviour>("Graphic")
                                             .Field("color", &Graphic::color_)
                                             .Field("raycastTarget", &Graphic::raycastTarget);
};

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
