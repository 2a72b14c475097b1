#include "ui/cutout_mask_ui.h"

namespace sky {
UiStencil CutoutMaskUI::StencilMode(UiStencil placed) const {
    // The plain image's stencil use with its comparison turned round: under a mask, "not
    // inside". With no mask about there is nothing to cut out.
    return placed == UiStencil::InsideMask ? UiStencil::OutsideMask : placed;
}

}  // namespace sky
