/*
 * Checks which graphic a tap reaches, when a button counts it as a click, and which quads are
 * drawn in what order. The tests build small trees on the fixture's canvas and call ui().Layout()
 * after each change, because Raycast and drawList() answer from the last layout; the click tests
 * run whole frames instead. Hit testing and drawing share one order, with later siblings and
 * children on top, and the same masks. The quads are therefore checked front to back in the list,
 * while hits are checked from the top down.
 */
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

// The dimming layer of a tutorial page: everywhere except inside the mask's window.
class CutOut : public Image {
public:
    // Ignores the mode offered and asks for the outside of the mask, which governs both its
    // drawing and its hits.
    UiStencil StencilMode(UiStencil) const override { return UiStencil::OutsideMask; }
};

// The middle of the 540x960 screen in pixels; offsets added to it are pixels too, so 75 here
// matches 150 canvas units.
const Vector2 kCentre{270, 480};

using HitTesting = UiFixture;

// In pixels around the centre, back reaches 100 each way and front 50, while child is a 50 px
// square centred 75 up and right. A point 90 to the left is therefore in back alone, and one 300
// up is in nothing.
TEST_F(HitTesting, FindsTheTopmostRaycastTarget) {
    Image* back = ImageAt(canvasObject, "back", {0, 0}, {400, 400});
    Image* front = ImageAt(canvasObject, "front", {0, 0}, {200, 200});
    Image* child = ImageAt(&back->gameObject(), "child", {150, 150}, {100, 100});
    Image* ghost = ImageAt(canvasObject, "ghost", {0, 0}, {400, 400});
    // Last in the tree and so on top of everything, it would win each hit if it were not left out
    // of raycasts.
    ghost->raycastTarget = false;
    ui().Layout();
    EXPECT_EQ(ui().Raycast(kCentre), front);  // a later sibling is over an earlier one
    EXPECT_EQ(ui().Raycast(kCentre + Vector2(75, 75)), child);  // a child is over its parent
    EXPECT_EQ(ui().Raycast(kCentre + Vector2(-90, 0)), back);
    EXPECT_EQ(ui().Raycast(kCentre + Vector2(0, 300)), nullptr);

    // Two ways to drop out of the hits: the whole object inactive, or just the graphic disabled.
    // Both let the tap through to back.
    front->gameObject().SetActive(false);
    child->SetEnabled(false);
    ui().Layout();
    EXPECT_EQ(ui().Raycast(kCentre), back);
    EXPECT_EQ(ui().Raycast(kCentre + Vector2(75, 75)), back);
}

TEST_F(HitTesting, AHigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    Image* low = ImageAt(canvasObject, "low", {0, 0}, {100, 100});
    GameObject* second = world.CreateGameObject("Overlay");
    // Newer than the fixture's canvas, which would put it on top at equal order; -1 against the
    // default 0 must outweigh that.
    second->AddComponent<Canvas>()->sortingOrder = -1;
    Image* under = ImageAt(second, "under", {0, 0}, {100, 100});
    ui().Layout();
    EXPECT_EQ(ui().Raycast(kCentre), low);
    canvas->sortingOrder = -2;
    ui().Layout();
    EXPECT_EQ(ui().Raycast(kCentre), under);
}

// The draw order is worked out again only when it may have changed: each change below must be
// seen by the next layout.
TEST_F(HitTesting, TheCanvasOrderFollowsEveryChangeToTheCanvases) {
    ImageAt(canvasObject, "base", {0, 0}, {100, 100});
    GameObject* overlayObject = world.CreateGameObject("Overlay");
    overlayObject->AddComponent<RectTransform>();
    auto* overlay = overlayObject->AddComponent<Canvas>();
    ImageAt(overlayObject, "top", {0, 0}, {100, 100});
    // Lays out and names the graphic hit at the centre. Both images cover that point, so the
    // answer shows which canvas is on top.
    const auto topmost = [&] {
        ui().Layout();
        const Graphic* hit = ui().Raycast(kCentre);
        return hit != nullptr ? hit->gameObject().name() : std::string("none");
    };
    EXPECT_EQ(topmost(), "top");  // enabled later, so drawn later

    // Disabling the canvas and deactivating its object must each take its graphics out, and
    // undoing either must bring them back on top.
    overlay->SetEnabled(false);
    EXPECT_EQ(topmost(), "base");
    overlay->SetEnabled(true);
    EXPECT_EQ(topmost(), "top");

    overlayObject->SetActive(false);
    EXPECT_EQ(topmost(), "base");
    overlayObject->SetActive(true);
    EXPECT_EQ(topmost(), "top");

    overlay->sortingOrder = -1;
    EXPECT_EQ(topmost(), "base");
    // Moved into the first canvas's tree it is drawn there, after its older sibling.
    overlayObject->transform().SetParent(&canvasObject->transform(), false);
    // The order of -1 has no say while the canvas is nested; it counts again once the object is
    // back at the root.
    EXPECT_EQ(topmost(), "top");
    overlayObject->transform().SetParent(nullptr, false);
    EXPECT_EQ(topmost(), "base");
    overlay->sortingOrder = 0;
    EXPECT_EQ(topmost(), "top");

    GameObject* later = world.CreateGameObject("Later");
    later->AddComponent<Canvas>();
    ImageAt(later, "latest", {0, 0}, {100, 100});
    EXPECT_EQ(topmost(), "latest");
    // Destroyed without any other change to the canvases, so the removal alone must renew the
    // order.
    world.DestroyImmediate(later);
    EXPECT_EQ(topmost(), "top");

    // A world canvas is drawn under every screen canvas.
    overlay->renderMode = RenderMode::WorldSpace;
    // Maps a world point to the screen with x and y unchanged, so one world unit is one pixel and
    // no real camera is needed.
    overlay->SetWorldCamera([](const Vector3& p) {
        return std::optional<Vector3>({p.x, p.y, 1.0f});
    });
    // Puts the canvas under the tested point; otherwise a miss would look the same as being drawn
    // underneath.
    overlayObject->transform().SetPosition({kCentre.x, kCentre.y, 0.0f});
    EXPECT_EQ(topmost(), "base");
    // With the screen canvas gone the world canvas is hit, which shows it was there all along and
    // merely covered.
    canvas->SetEnabled(false);
    EXPECT_EQ(topmost(), "top");
}

TEST_F(HitTesting, MasksLimitTapsToWhatIsDrawn) {
    Image* below = ImageAt(canvasObject, "below", {0, 0}, {1000, 1000});
    Image* window = ImageAt(canvasObject, "window", {0, 0}, {200, 200});
    // Keeps the window from being the hit itself, so that the taps show what its mask does to the
    // children.
    window->raycastTarget = false;
    window->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    // 200 px wide in a window of 100 px: it reaches 100 px from the centre but shows for 50. The
    // point 80 px to the right lies in between, inside its rect yet clipped.
    Image* inside = ImageAt(&window->gameObject(), "inside", {0, 0}, {400, 400});
    GameObject* dim = Element(&window->gameObject(), "dim", {.sizeDelta = {4000, 4000}});
    CutOut* cutOut = dim->AddComponent<CutOut>();
    ui().Layout();
    // Inside the window the cut-out is absent and the masked child shows.
    EXPECT_EQ(ui().Raycast(kCentre), inside);
    // Outside it the masked child is clipped and the cut-out covers what is below.
    EXPECT_EQ(ui().Raycast(kCentre + Vector2(80, 0)), cutOut);
    // With the child gone nothing in the window takes the tap, so it must fall through to the
    // image below and not stop at the cut-out.
    inside->SetEnabled(false);
    ui().Layout();
    EXPECT_EQ(ui().Raycast(kCentre), below);
}

using Clicks = UiFixture;

TEST_F(Clicks, APressAndAReleaseOverTheSameButtonClickIt) {
    Image* image = ImageAt(canvasObject, "Play", {0, 0}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    // The label over the button takes the tap and hands it to the button above it.
    GameObject* label = Element(&image->gameObject(), "Label", {.sizeDelta = {200, 100}});
    label->AddComponent<Text>()->text = "PLAY";
    // Centred 300 units, or 150 px, above the button, where the taps at kCentre + (0, 150) land.
    Image* other = ImageAt(canvasObject, "Other", {0, 300}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener(Callback<>([&] { ++clicks; }));

    Frame(true, false, kCentre);
    // A press alone does not click; the count changes on the release.
    EXPECT_EQ(clicks, 0);
    Frame(false, true, kCentre);
    EXPECT_EQ(clicks, 1);

    Frame(true, true, kCentre);  // both edges within one frame
    EXPECT_EQ(clicks, 2);

    Frame(true, false, kCentre);
    Frame(false, true, kCentre + Vector2(0, 150));  // released over Other
    EXPECT_EQ(clicks, 2);

    Frame(true, false, kCentre + Vector2(0, 150));
    Frame(false, true, kCentre);  // pressed elsewhere, released on the button
    EXPECT_EQ(clicks, 2);

    // The button is still under the pointer, but must ignore the tap while it is not interactable.
    button->interactable = false;
    Frame(true, true, kCentre);
    EXPECT_EQ(clicks, 2);
    (void)other;
}

TEST_F(Clicks, ABlockerOnTopTakesTheTap) {
    Image* image = ImageAt(canvasObject, "Play", {0, 0}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(Callback<>([&] { ++clicks; }));
    // Covers the whole screen and comes later than the button. It has no button of its own or
    // above it, so the tap ends there.
    ImageAt(canvasObject, "Blocker", {0, 0}, {1080, 1920});
    Frame(true, true, kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, AFailingListenerIsReportedAndTheFrameGoesOn) {
    Image* image = ImageAt(canvasObject, "Play", {0, 0}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    button->onClick.AddListener(Callback<>([] { throw MissingReferenceError("winUI"); }));
    std::string logged;
    // The sink writes into logged, so it is declared after it and is destroyed first.
    ScopedLogSink sink([&](LogLevel, std::string_view line) { logged += line; });
    EXPECT_NO_THROW(Frame(true, true, kCentre));
    // The report names the event and the path of the object, which is how a failing listener can
    // be found.
    EXPECT_NE(logged.find("onClick of Canvas/Play"), std::string::npos) << logged;
}

using DrawList = UiFixture;

TEST_F(DrawList, MasksWriteTheStencilAroundTheirChildren) {
    // Created after the fixture's canvas, yet its quad must come first, since world canvases are
    // drawn under screen ones.
    GameObject* world3d = world.CreateGameObject("Gauge");
    world3d->AddComponent<RectTransform>()->sizeDelta = {10, 10};
    auto* gaugeCanvas = world3d->AddComponent<Canvas>();
    gaugeCanvas->renderMode = RenderMode::WorldSpace;
    gaugeCanvas->SetWorldCamera([](const Vector3& p) {
        return std::optional<Vector3>({p.x, p.y, 1.0f});
    });
    Image* gauge = ImageAt(world3d, "fill", {0, 0}, {10, 10});

    Image* window = ImageAt(canvasObject, "window", {0, 0}, {200, 200});
    // Hides the window's picture, but its quad is still in the list because it writes the stencil.
    window->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    Image* inside = ImageAt(&window->gameObject(), "inside", {0, 0}, {100, 100});
    GameObject* dim = Element(&window->gameObject(), "dim", {.sizeDelta = {4000, 4000}});
    dim->AddComponent<CutOut>()->SetColor({0, 0, 0, 0.6f});
    Image* after = ImageAt(canvasObject, "after", {0, 0}, {50, 50});
    after->SetColor({1, 0, 0, 1});
    ui().Layout();

    const auto& quads = ui().drawList().quads();
    // One for the gauge, then the window writing the mask, its two children, the quad that clears
    // the mask, and the image after it. Clearing before the next sibling keeps the mask from
    // reaching it.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].stencil, UiStencil::None);  // the world canvas first
    // 10 units stay 10 px in the world canvas, while the window's 200 units become 100 px at the
    // canvas scale of 0.5.
    EXPECT_NEAR(quads[0].max.x - quads[0].min.x, 10, 1e-3);
    EXPECT_EQ(quads[1].stencil, UiStencil::WriteMask);
    EXPECT_NEAR(quads[1].max.x - quads[1].min.x, 100, 1e-3);
    EXPECT_EQ(quads[2].stencil, UiStencil::InsideMask);
    EXPECT_EQ(quads[3].stencil, UiStencil::OutsideMask);
    EXPECT_FLOAT_EQ(quads[3].color.a, 0.6f);
    EXPECT_EQ(quads[4].stencil, UiStencil::ClearMask);
    EXPECT_EQ(quads[5].stencil, UiStencil::None);
    EXPECT_EQ(quads[5].color, (Color{1, 0, 0, 1}));
    (void)gauge;
    (void)inside;
}

// The list is filled from the last layout when it is asked for, once per layout.
TEST_F(DrawList, IsFilledFromTheLastLayoutWithoutTheGraphicsDestroyedSince) {
    Image* first = ImageAt(canvasObject, "first", {0, 0}, {100, 100});
    Image* second = ImageAt(canvasObject, "second", {0, 0}, {50, 50});
    second->SetColor({0, 1, 0, 1});
    ui().Layout();
    ASSERT_EQ(ui().drawList().quads().size(), 2u);
    EXPECT_EQ(ui().drawList().quads().size(), 2u) << "asked for again, not filled twice";

    // The image is destroyed between the layout and the first request for the list, so filling it
    // must skip a graphic that the layout had recorded.
    ui().Layout();
    world.DestroyImmediate(&first->gameObject());
    const auto& quads = ui().drawList().quads();
    ASSERT_EQ(quads.size(), 1u);
    // Green is the second image's colour, so it is the survivor and not the destroyed one that is
    // drawn.
    EXPECT_EQ(quads[0].color, (Color{0, 1, 0, 1}));

    ui().Layout();
    EXPECT_EQ(ui().drawList().quads().size(), 1u);
}

// A UI object's graphic is looked up again whenever its components change.
TEST_F(DrawList, FollowsTheGraphicsAddedToAndRemovedFromAnObject) {
    GameObject* element = Element(canvasObject, "element", {.sizeDelta = {100, 100}});
    const auto quadCount = [&] {
        ui().Layout();
        return ui().drawList().quads().size();
    };
    // A rect without a graphic takes part in the layout but draws nothing.
    EXPECT_EQ(quadCount(), 0u);
    auto* red = element->AddComponent<Image>();
    red->SetColor({1, 0, 0, 1});
    EXPECT_EQ(quadCount(), 1u);
    // One removed and another added: the same number of components, a different graphic.
    world.DestroyImmediate(red);
    element->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    ASSERT_EQ(quadCount(), 1u);
    // Blue shows that the new image is drawn and not the red one it replaced; the count of one
    // could not tell them apart.
    EXPECT_EQ(ui().drawList().quads()[0].color, (Color{0, 0, 1, 1}));
    world.DestroyImmediate(element->GetComponent<Image>());
    EXPECT_EQ(quadCount(), 0u);
}

}  // namespace
}  // namespace sky::testing
