/*
 * Checks how a Camera maps world points to screen pixels and which camera a world reports as its
 * main one. The projection tests place a camera through the fixture and compare WorldToScreenPoint
 * with pixels worked out by hand, then with the matrices meant for the GPU. The main camera tests
 * build small object trees, change tags, enabled and active states or parents, and ask again after
 * each change, so an answer remembered from before would show up as a failure.
 */
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/vector_math.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

class CameraProjection : public ::testing::Test {
protected:
    // The field of view is the full vertical angle in degrees. The world owns the camera, so the
    // pointer is good for as long as the fixture's world keeps the object.
    Camera* MakeCamera(Vector3 position, Vector3 euler, float fieldOfView) {
        GameObject* object = world.CreateGameObject("Camera");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(fieldOfView);
        return camera;
    }
    World world;
};

// Compares each axis separately, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraProjection, WorldPointsLandOnScreenPixelsWithYUpAndTheirDepth) {
    // A 90 degree view (tan 45 = 1) over a 200 x 100 screen.
    const struct {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead: the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {100, 50, 5}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {10, 0, 5}, {200, 50, 5}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 5, 5}, {100, 100, 5}},
        {"lower left", {0, 0, 0}, {0, 0, 0}, {-5, -2.5f, 5}, {50, 25, 5}},
        {"behind the camera: negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {100, 50, -5}},
        {"moved camera", {1, 2, 3}, {0, 0, 0}, {1, 2, 13}, {100, 50, 10}},
        {"turned to +x: its right is -z", {0, 0, 0}, {0, 90, 0}, {5, 0, -5}, {150, 50, 5}},
        {"tilted down 90: its up is +z", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {100, 75, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* camera = MakeCamera(c.cameraPosition, c.cameraEuler, 90.0f);
        // At depth 5 the view reaches 5 * tan 45 = 5 up and, on a screen twice as wide as high, 10
        // to the side. For the lower left case, x = 100 - 5 / 10 * 100 = 50 and y = 50 - 2.5 / 5 *
        // 50 = 25. The third component is the distance along the view direction, not a pixel.
        ExpectNear(camera->WorldToScreenPoint(c.world, 200.0f, 100.0f), c.screen);
    }
}

TEST_F(CameraProjection, TheScreenSizeComesFromTheScreenByDefault) {
    Screen::width() = 540;
    Screen::height() = 960;
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f);
    // Half of the 60 degree view is 30, so this point lies on the upper edge at depth 4: the
    // middle column 270 and the full height 960.
    const Vector3 top = {0.0f, std::tan(30.0f * mathf::kDeg2Rad) * 4.0f, 4.0f};
    ExpectNear(camera->WorldToScreenPoint(top), {270, 960, 4});
}

TEST_F(CameraProjection, APointOnTheCameraPlaneStaysFinite) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f);
    // The point has depth 0, where a plain perspective division would divide by zero.
    const Vector3 screen = camera->WorldToScreenPoint({1, 0, 0}, 200.0f, 100.0f);
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    EXPECT_EQ(screen.z, 0.0f);
}

TEST_F(CameraProjection, TheGpuMatricesAgreeWithTheScreenPoint) {
    Camera* camera = MakeCamera({3, 4, -5}, {20, 35, 10}, 50.0f);
    const float width = 540.0f;
    const float height = 960.0f;
    // Read from right to left: a point goes into camera space first and is projected after that.
    // The projection needs the aspect ratio as width over height.
    const Matrix4 clipFromWorld =
        camera->projectionMatrix(width / height) * camera->worldToCameraMatrix();
    for (Vector3 offset : {Vector3(0, 0, 8), Vector3(1, -2, 12), Vector3(-3, 1, 30)}) {
        // A point in front of the camera, in its own axes.
        const Vector3 world = camera->transform().TransformPoint(offset);
        const Vector4 clip = clipFromWorld * Vector4(world, 1.0f);
        const Vector3 expected = camera->WorldToScreenPoint(world, width, height);
        // The clip w of a perspective projection is the depth along the view, the same number that
        // WorldToScreenPoint returns as z.
        EXPECT_NEAR(clip.w, expected.z, 1e-3f);
        // Maps -1..1 to 0..width, so 0 lands on pixel 270. The height below works alike and is not
        // flipped, as y points up in both.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * width, expected.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * height, expected.y, 1e-2f);
        // Strictly between -1 and 1 means between the near and far planes, in the depth convention
        // of OpenGL.
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
}

TEST(MainCamera, IsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    const struct {
        const char* what;
        // The flags describe the first camera and its parent; the second camera is tagged, enabled
        // and active in every case, ready to take over.
        bool firstTagged, firstEnabled, firstActive, firstParentActive;
        int expected;  // 0 none, 1 the first camera, 2 the second
    } cases[] = {
        {"the first in tree order", true, true, true, true, 1},
        {"untagged cameras do not count", false, true, true, true, 2},
        {"disabled cameras do not count", true, false, true, true, 2},
        {"cameras on inactive objects do not count", true, true, false, true, 2},
        {"inactive parents count too", true, true, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* parent = world.CreateGameObject("Rig");
        GameObject* first = parent->CreateChild("First");
        if (c.firstTagged) {
            first->SetTag("MainCamera");
        }
        Camera* a = first->AddComponent<Camera>();
        a->SetEnabled(c.firstEnabled);
        first->SetActive(c.firstActive);
        parent->SetActive(c.firstParentActive);
        // Created after the rig, so it comes later in tree order and wins only when the first
        // camera does not qualify.
        GameObject* second = world.CreateGameObject("Second");
        second->SetTag("MainCamera");
        Camera* b = second->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(world), c.expected == 1 ? a : b);
        // Without an argument the lookup uses the running world, which is the one just created for
        // this case.
        EXPECT_EQ(Camera::main(), Camera::main(world));
    }
}

TEST(MainCamera, TheFirstInTreeOrderWinsWhateverOrderTheCamerasCameIn) {
    World world;
    GameObject* rig = world.CreateGameObject("Rig");
    GameObject* other = world.CreateGameObject("Other");
    other->SetTag("MainCamera");
    // This camera is added first although its object comes second, which tells tree order from the
    // order of creation.
    Camera* later = other->AddComponent<Camera>();
    GameObject* eye = rig->CreateChild("Arm")->CreateChild("Eye");
    eye->SetTag("MainCamera");
    Camera* deep = eye->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), deep) << "a deep child of an earlier root comes first";

    rig->SetTag("MainCamera");
    Camera* top = rig->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), top) << "a parent comes before its children";
    Camera* second = rig->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), top) << "on one object, the first component";
    top->SetEnabled(false);
    // Disabling affects one component, so the next camera on the same object follows before the
    // deeper child.
    EXPECT_EQ(Camera::main(world), second);
    rig->SetActive(false);
    // The inactive rig rules out its own cameras and the one on its descendant Eye.
    EXPECT_EQ(Camera::main(world), later);
    rig->SetActive(true);
    EXPECT_EQ(Camera::main(world), second);
    // The rig stops being a root and becomes a child of Other, whose own camera now comes before
    // it.
    rig->transform().SetParent(&other->transform());
    EXPECT_EQ(Camera::main(world), later) << "moved below the other camera's object";
    other->SetTag("Untagged");
    // A parent without the tag does not rule out its children; the rig still carries its own tag.
    EXPECT_EQ(Camera::main(world), second) << "the tag taken from the camera found before";
}

TEST(MainCamera, IsNullWithoutATaggedCamera) {
    World world;
    // One object has a camera but no tag, the next the tag but no camera; neither half is enough.
    world.CreateGameObject("Camera")->AddComponent<Camera>();
    world.CreateGameObject("Tagged")->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(MainCamera, EachWorldHasItsOwn) {
    World first;
    GameObject* eye = first.CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    Camera* firstCamera = eye->AddComponent<Camera>();
    {
        // Lives only in this block, so the check after it sees the first world as the running one
        // again.
        World second;
        EXPECT_EQ(Camera::main(second), nullptr) << "the other world's camera is not this one's";
        GameObject* other = second.CreateGameObject("Eye");
        other->SetTag("MainCamera");
        Camera* secondCamera = other->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(second), secondCamera);
        EXPECT_EQ(Camera::main(), secondCamera) << "the running world is the newest";
        EXPECT_EQ(Camera::main(first), firstCamera);
    }
    EXPECT_EQ(Camera::main(), firstCamera);
    // Destroys at once rather than at the end of a frame, so the next lookup must already find
    // nothing. The camera pointer must not be used after this.
    first.DestroyImmediate(eye);
    EXPECT_EQ(Camera::main(first), nullptr);
}

}  // namespace
}  // namespace sky
