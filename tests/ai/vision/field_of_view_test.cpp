/*
 * Checks the mesh that FieldOfView builds on activation and how it serves as a trigger. The shape
 * tests read the points and the collider's mesh straight after MakeCone, while the last test adds
 * a TriggerDetector and runs frames to see which balls it finds. The points are the apex, then a 4
 * x 4 grid on the far side, stored column by column from left to right and from bottom to top
 * within a column.
 */
#include "ai/vision/field_of_view.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "ai/detection/trigger_detector.h"
#include "platform/physics/mesh_collider.h"

namespace sky::test {
namespace {

class FieldOfViewTest : public AiTest {
protected:
    // The sizes are set before activation, since the mesh is built from them at that moment; the
    // collider has to be there by then too.
    FieldOfView* MakeCone(float length, float width, float height) {
        GameObject* object = world.CreateGameObject("Eye");
        object->SetActive(false);
        object->AddComponent<MeshCollider>();
        auto* cone = object->AddComponent<FieldOfView>();
        cone->length = length;
        cone->viewWidthAngle = width;
        cone->viewHeightAngle = height;
        object->SetActive(true);
        return cone;
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(FieldOfViewTest, TheDefaultConeHasItsFarPointsOnTheSphereOfItsLength) {
    FieldOfView* cone = MakeCone(10.0f, 120.0f, 45.0f);
    ExpectNear(cone->_points[0], Vector3(0.0f));
    // The lower left corner lies 60 degrees to the left and 22.5 down, half of each view angle: y
    // is -10 * sin 22.5 = -3.827, and the remaining 10 * cos 22.5 = 9.239 splits into x = -9.239 *
    // sin 60 = -8.001 and z = 9.239 * cos 60 = 4.619.
    ExpectNear(cone->_points[1], Vector3(-8.001f, -3.827f, 4.619f));
    // One grid step in on both axes, a third of 120 and of 45 degrees, leaves 20 degrees to the
    // left and 7.5 down.
    ExpectNear(cone->_points[6], Vector3(-3.391f, -1.305f, 9.317f));
    ExpectNear(cone->_points[16], Vector3(8.001f, 3.827f, 4.619f));
    for (std::size_t i = 1; i < cone->_points.size(); ++i) {
        EXPECT_NEAR(glm::length(cone->_points[i]), 10.0f, 1e-3f);
    }
}

TEST_F(FieldOfViewTest, AHalfTurnWideConeReachesSideways) {
    FieldOfView* cone = MakeCone(5.0f, 180.0f, 30.0f);
    // Indices 1 to 4 are the left column and 13 to 16 the right one, each 90 degrees off the axis,
    // where z vanishes.
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(cone->_points[static_cast<std::size_t>(1 + j)].z, 0.0f, 1e-5f);
        EXPECT_NEAR(cone->_points[static_cast<std::size_t>(13 + j)].z, 0.0f, 1e-5f);
        EXPECT_LT(cone->_points[static_cast<std::size_t>(1 + j)].x, -4.0f);
    }
}

class FieldOfViewShapes : public FieldOfViewTest,
                          public ::testing::WithParamInterface<std::tuple<float, float>> {};

TEST_P(FieldOfViewShapes, AlwaysMakeTheSameConvexTriggerMesh) {
    const auto [width, height] = GetParam();
    FieldOfView* cone = MakeCone(3.0f, width, height);
    const auto* collider = cone->GetComponent<MeshCollider>();
    ASSERT_NE(collider->sharedMesh, nullptr);
    EXPECT_EQ(collider->sharedMesh, cone->_mesh);
    EXPECT_EQ(collider->sharedMesh->vertices().size(), 17u);
    // 90 indices are 30 triangles, as a closed surface needs: 12 from the apex to the grid's rim
    // edges and 2 for each of the 9 far cells.
    EXPECT_EQ(collider->sharedMesh->triangles().size(), 90u);
    EXPECT_EQ(collider->sharedMesh->name(), "Field Of View");
    EXPECT_TRUE(collider->convex);
    EXPECT_TRUE(collider->isTrigger);
}

INSTANTIATE_TEST_SUITE_P(FieldOfView, FieldOfViewShapes,
                         ::testing::Values(std::make_tuple(1.0f, 1.0f),
                                           std::make_tuple(120.0f, 45.0f),
                                           std::make_tuple(180.0f, 180.0f)));

TEST_F(FieldOfViewTest, AMeshGivenByTheDataIsReplacedButLeftAlone) {
    GameObject* object = world.CreateGameObject("Eye");
    object->SetActive(false);
    auto* collider = object->AddComponent<MeshCollider>();
    auto authored = std::make_shared<Mesh>("Authored");
    authored->SetVertices({Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)});
    collider->sharedMesh = authored;
    object->AddComponent<FieldOfView>();
    object->SetActive(true);
    // Only the collider's pointer changes; the authored mesh may have other users and keeps its
    // name and vertices.
    EXPECT_NE(collider->sharedMesh, authored);
    EXPECT_EQ(authored->name(), "Authored");
    EXPECT_EQ(authored->vertices().size(), 3u);
}

TEST_F(FieldOfViewTest, WithoutAMeshColliderNoConeIsBuilt) {
    GameObject* object = world.CreateGameObject("Eye");
    object->SetActive(false);
    auto* cone = object->AddComponent<FieldOfView>();
    object->SetActive(true);  // the failure is reported by the frame loop's guard
    EXPECT_TRUE(cone->_meshCollider.IsEmpty());
}

TEST_F(FieldOfViewTest, ATriggerDetectorOnTheConeSeesOnlyWhatIsInsideIt) {
    FieldOfView* cone = MakeCone(6.0f, 60.0f, 60.0f);
    cone->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
    auto* detector = cone->gameObject().AddComponent<TriggerDetector>();
    MakeBall("Ahead", Vector3(0, 0, 4));
    MakeBall("Behind", Vector3(0, 0, -4));
    // About 4.1 away and so within the length of 6, but some 76 degrees off the axis, where the
    // cone opens only 30 to each side.
    MakeBall("Aside", Vector3(4, 0, 1));
    Frames(3);
    ASSERT_EQ(detector->DetectedGameObjectLength(), 1);
    EXPECT_EQ(detector->GetFirstDetectedObject()->name(), "Ahead");
}

}  // namespace
}  // namespace sky::test
