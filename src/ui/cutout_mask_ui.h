#pragma once
// CutoutMaskUI: an image that draws everywhere except inside the mask it stands under. A
// full-screen dark one under a tutorial page's window dims the screen around the window; its
// taps land only where it shows, so a tap inside the window reaches what lies there. Outside
// any mask it draws like a plain image.
#include "platform/ui/image.h"

namespace sky {

class CutoutMaskUI : public Image {
public:
    UiStencil StencilMode(UiStencil placed) const override;
};

}  // namespace sky
