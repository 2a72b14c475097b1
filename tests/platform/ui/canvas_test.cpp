#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace sky::testing {
namespace {

// A camera looking down +z from z = -10: 10 pixels per world unit at the screen centre,
// depth the distance in front; points behind it are not on screen.
std::optional<Vector3> FakeCamera(const Vector3& world) {
    const float depth = world.z + 10.0f;
    if (depth <= 0.0f) {
        return std::nullopt;
    }
    return Vector3(270.0f + world.x * 10.0f, 480.0f + world.y * 10.0f, depth);
}

using WorldCanvas = UiFixture;

TEST_F(WorldCanvas, AGaugeIsProjectedThroughTheCameraAndFacesTheScreen) {
    GameObject* holder = world.CreateGameObject("RadarCanvas");
    holder->transform().SetPosition({2, 3, 0});
    holder->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    AddRect(*holder, {.sizeDelta = {200, 100}});
    auto* gauge = holder->AddComponent<Canvas>();
    gauge->renderMode = RenderMode::WorldSpace;
    canvas->SetEnabled(false);

    Image* fill = ImageAt(holder, "fill", {50, 0}, {100, 100});
    ui().Layout();
    EXPECT_TRUE(ui().drawList().quads().empty());  // no camera yet

    Canvas::SetDefaultWorldCamera(&FakeCamera);
    ui().Layout();
    ASSERT_EQ(ui().drawList().quads().size(), 1u);
    const UiQuad& quad = ui().drawList().quads()[0];
    // Centre at world (2.5, 3, 0); 100 canvas units are 1 world unit, 10 pixels.
    EXPECT_NEAR((quad.min.x + quad.max.x) / 2, 295, 1e-3);
    EXPECT_NEAR((quad.min.y + quad.max.y) / 2, 510, 1e-3);
    EXPECT_NEAR(quad.max.x - quad.min.x, 10, 1e-3);
    EXPECT_EQ(ui().Raycast({295, 510}), fill);
    const Vector3 world3 = fill->gameObject().GetComponent<RectTransform>()->position();
    EXPECT_NEAR(world3.x, 2.5f, 1e-5);
    EXPECT_NEAR(fill->gameObject().transform().position().x, 2.5f, 1e-5);

    const auto screen = gauge->WorldToScreen({0, 0, 0});
    ASSERT_TRUE(screen.has_value());
    EXPECT_NEAR(screen->x, 270, 1e-4);

    holder->transform().SetPosition({2, 3, -20});  // behind the camera
    ui().Layout();
    EXPECT_TRUE(ui().drawList().quads().empty());
    EXPECT_EQ(ui().Raycast({270, 480}), nullptr);
    Canvas::SetDefaultWorldCamera(nullptr);
}

}  // namespace
}  // namespace sky::testing
