/*
 * Checks that a billboard turns its forward axis along the line from the camera to itself, without
 * rolling. The helpers put a tagged camera and a sign into a world, and each test steps that world
 * before it reads the sign's axes, because the turn happens during a step. The camera is found by
 * the sign itself unless a test hands it a transform.
 */
#include "services/camera_billboard.h"

#include <gtest/gtest.h>

#include "platform/core/vector_math.h"
#include "platform/graphics/camera.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

GameObject* MakeCamera(World& world, const Vector3& position) {
    GameObject* camera = world.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition(position);
    camera->AddComponent<Camera>();
    return camera;
}

CameraBillboard& MakeSign(World& world, const Vector3& position) {
    GameObject* sign = world.CreateGameObject("Sign");
    sign->transform().SetPosition(position);
    // No camera is assigned here, so the sign has to find one on its own.
    return *sign->AddComponent<CameraBillboard>();
}

TEST(CameraBillboardTest, ItsForwardPointsStraightAwayFromTheCameraWithItsUpKeptUpward) {
    const Vector3 cameras[] = {{0, 0, -10}, {0, 0, 10}, {3, 4, 0}, {-2, 6, 5}};
    for (const Vector3& at : cameras) {
        SCOPED_TRACE(testing::Message() << at.x << " " << at.y << " " << at.z);
        World world;
        MakeCamera(world, at);
        const Transform& pose = MakeSign(world, {1, 1, 1}).transform();
        world.Step(0.02f);
        // Sign minus camera is the expected direction: a camera at (0, 0, -10) gives (1, 1, 11)
        // before normalizing.
        ExpectNear(pose.forward(), mathf::Normalized(Vector3(1, 1, 1) - at));
        // A right axis with no y part means the sign is not rolled.
        EXPECT_NEAR(pose.right().y, 0.0f, 1e-4f);
        EXPECT_GT(pose.up().y, 0.0f);
    }
}

TEST(CameraBillboardTest, WithoutACameraItKeepsLookingAndFacesOneInTheFrameItAppears) {
    World world;
    CameraBillboard& sign = MakeSign(world, {0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        world.Step(0.02f);
    }
    // With nothing to face, the sign keeps the forward axis it started with.
    ExpectNear(sign.transform().forward(), kVectorForward);
    MakeCamera(world, {10, 0, 0});
    world.Step(0.02f);
    ExpectNear(sign.transform().forward(), {-1, 0, 0});
}

TEST(CameraBillboardTest, AGivenCameraWinsAndALostOneIsReplacedByTheMainCamera) {
    World world;
    MakeCamera(world, {10, 0, 0});
    GameObject* other = world.CreateGameObject("Other");
    other->transform().SetPosition({0, 0, 10});
    CameraBillboard& sign = MakeSign(world, {0, 0, 0});
    sign.mainCameraTransform = &other->transform();
    world.Step(0.02f);
    // The given transform stands at z = 10, so facing away is -z; the tagged camera at x = 10
    // would have given -x.
    ExpectNear(sign.transform().forward(), {0, 0, -1});
    world.DestroyImmediate(other);
    world.Step(0.02f);
    ExpectNear(sign.transform().forward(), {-1, 0, 0});
}

}  // namespace
}  // namespace sky
