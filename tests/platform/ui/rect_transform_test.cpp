/*
 * Checks that anchors, pivot, offset, size and scale put a rect at the expected place on screen,
 * and that the rect and its object's transform stay in step whichever of them is written.
 * Definitions are in canvas units, while expected screen rects and positions are in pixels with y
 * up, half as large on the fixture's canvas. Some tests read the rect straight after a write;
 * others call ui().Layout() first, to carry the rect over to the transform. The canvas scale test
 * runs without the fixture and puts the shared screen size back itself.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

void ExpectRect(const UiRect& rect, Vector2 min, Vector2 max) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3);
    EXPECT_NEAR(rect.min.y, min.y, 1e-3);
    EXPECT_NEAR(rect.max.x, max.x, 1e-3);
    EXPECT_NEAR(rect.max.y, max.y, 1e-3);
}

using RectLayout = UiFixture;

// The parent: a 400x400-unit panel at the centre of the 540x960 screen, which the 0.5 canvas
// scale makes (170, 380)-(370, 580) in screen pixels.
TEST_F(RectLayout, AnchorsPivotsSizesAndScalesPlaceTheRect) {
    struct Case {
        const char* what;
        RectDef def;
        // Local scale of the rect, applied about its pivot: 100 units are 50 px, and at scale 2
        // they are 100 px, so a centred pivot at x = 270 gives 220 to 320.
        float scale;
        Vector2 min;
        Vector2 max;
        // Where position() must be, in screen pixels: the pivot's point, not the centre. For the
        // rect on the top edge that is y = 580 - 5 = 575, its upper side.
        Vector2 pivotAt;
    };
    const Case cases[] = {
        {"centred", {.sizeDelta = {100, 50}}, 1, {245, 467.5f}, {295, 492.5f}, {270, 480}},
        {"bottom-left corner, offset",
         {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {10, 20}},
         1,
         {175, 390},
         {225, 440},
         {175, 390}},
        {"top-right corner, inset",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-10, -10},
          .sizeDelta = {50, 50}},
         1,
         {340, 550},
         {365, 575},
         {365, 575}},
        {"stretched with margins",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -40}},
         1,
         {175, 390},
         {365, 570},
         {270, 480}},
        {"stretched along the top edge",
         {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -10},
          .sizeDelta = {0, 60}},
         1,
         {170, 545},
         {370, 575},
         {270, 575}},
        {"pivot at the top-left", {.pivot = {0, 1}}, 1, {270, 430}, {320, 480}, {270, 480}},
        {"scaled about a centred pivot", {}, 2, {220, 430}, {320, 530}, {270, 480}},
        {"scaled about a bottom-right pivot",
         {.pivot = {1, 0}},
         2,
         {170, 480},
         {270, 580},
         {270, 480}},
    };
    GameObject* panel = Element(canvasObject, "panel", {.sizeDelta = {400, 400}});
    // The objects pile up under one panel, which does no harm because each rect depends on its
    // parent and its own fields, not on its siblings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = Element(panel, c.what, c.def);
        auto* rect = object->GetComponent<RectTransform>();
        rect->SetLocalScale({c.scale, c.scale, 1});
        ExpectRect(*rect->ScreenRect(), c.min, c.max);
        const Vector3 position = rect->position();
        EXPECT_NEAR(position.x, c.pivotAt.x, 1e-3);
        EXPECT_NEAR(position.y, c.pivotAt.y, 1e-3);
    }
}

// Scales multiply down the tree: 0.5 from the canvas and 0.5 from the panel make 0.25 px per unit.
// The child's pivot is its top-right corner, so that corner stays on the panel's at (320, 530).
TEST_F(RectLayout, ChildrenScaleWithTheirParent) {
    GameObject* panel = Element(canvasObject, "panel", {.sizeDelta = {400, 400}});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* corner =
        Element(panel, "corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
    // The panel is 100 px wide about the screen centre; its 100-unit child 25 px.
    ExpectRect(*corner->GetComponent<RectTransform>()->ScreenRect(), {295, 505}, {320, 530});
}

TEST(CanvasScale, MatchesTheWidthTheHeightOrABlend) {
    struct Case {
        int width;
        int height;
        float match;
        float factor;
    };
    // The factors come from the 1080x1920 reference: on 1080x1080 the width gives 1080/1080 = 1
    // and the height 1080/1920 = 0.5625. The blend halfway is their geometric mean, sqrt(1 x
    // 0.5625) = 0.75; a plain average would give 0.78125.
    const Case cases[] = {
        {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},       {1080, 1080, 0, 1.0f},
        {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
    };
    // Copies of the values, since the loop writes through the references that Screen hands out and
    // later tests would see the changed size.
    const int width = Screen::width();
    const int height = Screen::height();
    Canvas canvas;
    for (const Case& c : cases) {
        Screen::width() = c.width;
        Screen::height() = c.height;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-5) << c.width << "x" << c.height;
    }
    Screen::width() = width;
    Screen::height() = height;
}

using RectAndTransform = UiFixture;

TEST_F(RectAndTransform, TheTransformMirrorsTheRectInScreenPixels) {
    GameObject* panel =
        Element(canvasObject, "panel", {.anchoredPosition = {100, 0}, .sizeDelta = {400, 400}});
    // The pivot is left at the centre and the offset at zero, so the icon's position is the
    // panel's bottom-left corner itself.
    GameObject* icon = Element(panel, "icon", {.anchorMin = {0, 0}, .anchorMax = {0, 0}});
    ui().Layout();
    const Vector3 byRect = icon->GetComponent<RectTransform>()->position();
    const Vector3 byTransform = icon->transform().position();
    EXPECT_NEAR(byTransform.x, byRect.x, 1e-3);
    EXPECT_NEAR(byTransform.y, byRect.y, 1e-3);
    EXPECT_NEAR(byRect.x, 220, 1e-3);  // panel centre 270 + 50, less half its 200 px
    EXPECT_NEAR(byRect.y, 380, 1e-3);
}

TEST_F(RectAndTransform, MovingTheTransformMovesTheRect) {
    GameObject* panel = Element(canvasObject, "panel", {.sizeDelta = {400, 400}});
    GameObject* icon = Element(panel, "icon", {.anchorMin = {0, 0}, .anchorMax = {0, 0}});
    auto* rect = icon->GetComponent<RectTransform>();
    ui().Layout();
    icon->transform().SetPosition({300, 500, 0});
    // Read with no layout in between, so the move must reach the rect without one.
    const Vector3 moved = rect->position();
    EXPECT_NEAR(moved.x, 300, 1e-3);
    EXPECT_NEAR(moved.y, 500, 1e-3);
    // From the panel's bottom-left corner (170, 380) in half-pixel units.
    EXPECT_NEAR(rect->anchoredPosition.x, 260, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition.y, 240, 1e-3);
    // Writing the rect afterwards wins over the stale transform.
    rect->anchoredPosition = {0, 0};
    ui().Layout();
    // Back at its anchor, the panel's left edge: 270 less half of 200 px is 170, not the 300
    // written earlier.
    EXPECT_NEAR(icon->transform().position().x, 170, 1e-3);
}

TEST_F(RectAndTransform, SettingThePositionAndTheSizeKeepsTheAnchors) {
    GameObject* panel = Element(canvasObject, "panel", {.sizeDelta = {400, 400}});
    // Stretched along the panel's bottom edge: the width follows the parent, while the height is a
    // size of its own because both y anchors are 0.
    GameObject* bar =
        Element(panel, "bar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .sizeDelta = {0, 20}});
    auto* rect = bar->GetComponent<RectTransform>();
    rect->SetPosition({250, 400, 7});
    EXPECT_NEAR(rect->position().x, 250, 1e-3);
    EXPECT_NEAR(rect->position().y, 400, 1e-3);
    EXPECT_NEAR(bar->transform().position().y, 400, 1e-3);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 0}));
    // sizeDelta is the difference from the anchored span: 300 wanted less the parent's 400 is
    // -100. rect() then reports canvas units, so 300 and not 150 px.
    EXPECT_NEAR(rect->sizeDelta.x, -100, 1e-3);
    EXPECT_NEAR(rect->rect().size().x, 300, 1e-3);
    EXPECT_NEAR(rect->rect().size().y, 50, 1e-3);
}

TEST_F(RectAndTransform, ACopyMadeAtAScreenPointAppearsThere) {
    auto coin = GameObject::CreateTemplate("coin");
    // The template's own offset would put it at (270 - 150, 480 - 150) = (120, 330), so the copy
    // passes only if the given point replaces that offset and survives a frame.
    AddRect(*coin, {.anchoredPosition = {-300, -300}, .sizeDelta = {40, 40}});
    coin->AddComponent<Image>();
    ui().Layout();
    GameObject* copy = world.Instantiate(*coin, Vector3{123, 456, 0}, kQuaternionIdentity,
                                         &canvasObject->transform());
    Frames(1);
    const Vector2 centre = copy->GetComponent<RectTransform>()->ScreenRect()->center();
    EXPECT_NEAR(centre.x, 123, 1e-3);
    EXPECT_NEAR(centre.y, 456, 1e-3);
}

}  // namespace
}  // namespace sky::testing
