/*
 * Checks that a world-space canvas projects through the camera tagged MainCamera when no default
 * world camera is set, and has no screen point before one exists.
 */
#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace sky {
namespace {

TEST(WorldCanvasCamera, IsTheMainCameraByDefault) {
    World world;
    // The default camera is static and outlives a test, so it is cleared first.
    Canvas::SetDefaultWorldCamera(nullptr);
    GameObject* gauge = world.CreateGameObject("Gauge");
    gauge->transform().SetPosition({0, 0, 10});
    auto* canvas = gauge->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    EXPECT_FALSE(canvas->WorldToScreen({0, 0, 10}).has_value());  // no camera yet

    GameObject* eye = world.CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    const auto screen = canvas->WorldToScreen({0, 0, 10});
    ASSERT_TRUE(screen.has_value());
    // The point lies straight ahead of the camera, hence the screen centre and a depth of 10.
    EXPECT_NEAR(screen->x, Screen::width() / 2.0f, 0.5f);
    EXPECT_NEAR(screen->y, Screen::height() / 2.0f, 0.5f);
    EXPECT_NEAR(screen->z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace sky
