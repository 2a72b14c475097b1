/*
 * Draws a dimming layer under a mask and another on its own, then compares the stencil mode of
 * each quad in the draw list and raycasts at two points to see who takes the tap.
 */
#include "ui/cutout_mask_ui.h"

#include <gtest/gtest.h>

#include "../platform/ui/ui_fixture.h"
#include "platform/ui/mask.h"

namespace sky::testing {
namespace {

class CutoutMaskUITest : public UiFixture {};

TEST_F(CutoutMaskUITest, UnderAMaskItDrawsOutsideItAndElsewhereLikeAPlainImage) {
    GameObject* window = Element(canvasObject, "Window", {.sizeDelta = Vector2(200.0f)});
    // The mask's own graphic is hidden, yet its quad still leads the list, because it writes the
    // stencil that the dimming layer is cut by.
    window->AddComponent<Mask>()->showMaskGraphic = false;
    Element(window, "Dim", {.sizeDelta = Vector2(4000.0f)})->AddComponent<CutoutMaskUI>();
    Element(canvasObject, "Loose", {.anchoredPosition = Vector2(-400.0f, 800.0f)})
        ->AddComponent<CutoutMaskUI>();
    ui().Layout();

    std::vector<UiStencil> stencils;
    for (const UiQuad& quad : ui().drawList().quads()) {
        stencils.push_back(quad.stencil);
    }
    EXPECT_EQ(stencils, (std::vector<UiStencil>{UiStencil::WriteMask, UiStencil::OutsideMask,
                                                UiStencil::ClearMask, UiStencil::None}));
    // Taps follow the drawing: the dimming takes none inside the window.
    EXPECT_EQ(ui().Raycast(Vector2(270.0f, 480.0f)), nullptr);
    EXPECT_NE(ui().Raycast(Vector2(20.0f, 20.0f)), nullptr);
}

}  // namespace
}  // namespace sky::testing
