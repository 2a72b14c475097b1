// A sound in the world sits between the speakers where its point is across the main camera's
// screen; with no camera, or behind it, in the middle.
#include "platform/audio/screen_pan.h"

#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

TEST(ScreenPan, APointPansByItsPlaceAcrossTheScreen) {
    World world;
    EXPECT_EQ(ScreenPan({-5.0f, 0.0f, 10.0f}), 0.0f) << "no camera yet";
    GameObject* eye = world.CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    EXPECT_NEAR(ScreenPan({0.0f, 0.0f, 10.0f}), 0.0f, 1e-4f);
    const float left = ScreenPan({-2.0f, 0.0f, 10.0f});
    EXPECT_LT(left, -0.1f);
    EXPECT_GT(left, -1.0f);
    EXPECT_NEAR(ScreenPan({2.0f, 0.0f, 10.0f}), -left, 1e-4f);
    EXPECT_EQ(ScreenPan({-500.0f, 0.0f, 10.0f}), -1.0f) << "beyond the edge: at the edge";
    EXPECT_EQ(ScreenPan({-5.0f, 0.0f, -10.0f}), 0.0f) << "behind the camera";
}

}  // namespace
}  // namespace sky
