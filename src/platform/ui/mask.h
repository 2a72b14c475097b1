#pragma once
// Mask: its object's rect (drawn with the object's image sprite as the shape, when it has one)
// limits its children: they draw and take taps only inside it, except graphics whose stencil
// mode asks to draw outside it (a dimming cut-out). showMaskGraphic false keeps the mask's own
// image invisible (a clear window).
#include "platform/scene/component.h"

namespace sky {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace sky
