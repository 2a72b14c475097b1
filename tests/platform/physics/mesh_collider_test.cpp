/*
 * Checks mesh-backed colliders through trigger reports and scene queries: a convex cone used as a
 * trigger, a mesh edited after it was assigned, and a collider that has no mesh. ViewCone builds
 * the cone's vertices and indices by hand, and a separate case tests the index rules of Mesh
 * itself. The collider tests set objects up, step with Frames, and then read the log or cast rays.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics_fixture.h"

namespace sky::test {
namespace {

// The view cone's volume: the apex at the origin and a 4 x 4 grid of far points on the
// sphere of radius length, opening along +z.
std::shared_ptr<Mesh> ViewCone(float length, float width, float height) {
    constexpr float kDegrees = 0.017453292f;
    // theta turns sideways and phi tilts upwards, both in degrees; the result lies at distance
    // length from the apex.
    auto point = [&](float theta, float phi) {
        const float t = theta * kDegrees;
        const float p = phi * kDegrees;
        return Vector3(length * std::sin(t) * std::cos(p), length * std::sin(p),
                       length * std::cos(t) * std::cos(p));
    };
    std::vector<Vector3> vertices{Vector3(0.0f)};
    // The factors 2 * i - 3 run through -3, -1, 1 and 3, so a sixth of the angle spans it evenly:
    // a width of 120 gives -60, -20, 20 and 60 degrees.
    const float w = width / 6.0f;
    const float h = height / 6.0f;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            vertices.push_back(
                point(w * static_cast<float>(2 * i - 3), h * static_cast<float>(2 * j - 3)));
        }
    }
    // Sides: a fan from the apex around the grid's rim. Grid point (i, j) has index 1 + 4 * i + j,
    // because the apex takes index 0.
    std::vector<int> triangles{0, 1,  2,  0, 2,  3,  0, 3,  4,  0, 4,  8, 0, 8, 12, 0, 12, 16,
                               0, 16, 15, 0, 15, 14, 0, 14, 13, 0, 13, 9, 0, 9, 5,  0, 5,  1};
    // Far cap: two triangles for each grid cell. 4, 8 and 12 are left out because they end a
    // column, where a + 1 would jump to the next one.
    for (int a : {1, 2, 3, 5, 6, 7, 9, 10, 11}) {
        for (int index : {a, a + 1, a + 5, a, a + 5, a + 4}) {
            triangles.push_back(index);
        }
    }
    auto mesh = std::make_shared<Mesh>("Field Of View");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

class MeshColliderTest : public PhysicsTest {};

TEST_F(MeshColliderTest, ConvexConeTriggerCatchesWhatIsInsideItsHullOnly) {
    const auto cone = ViewCone(10.0f, 120.0f, 45.0f);
    ASSERT_EQ(cone->vertices().size(), 17u);
    EXPECT_NEAR(cone->vertices()[1].x, -8.001f, 1e-3f);
    EXPECT_NEAR(cone->vertices()[6].z, 9.317f, 1e-3f);

    GameObject* sentry = Make("Sentry", Vector3(0.0f));
    sentry->transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // looks along +x
    auto* volume = sentry->AddComponent<MeshCollider>();
    volume->SetSharedMesh(cone);
    volume->SetConvex(true);
    volume->SetIsTrigger(true);
    Record(sentry);

    auto probe = [&](const std::string& name, const Vector3& position) {
        auto* sphere = MakeWith<SphereCollider>(name, position);
        sphere->radius = 0.05f;
        AddBody(&sphere->gameObject(), true);
    };
    // After the turn this is 5 ahead and 2 sideways, about 22 degrees off the axis and well within
    // the 60 on each side.
    probe("Inside", Vector3(5.0f, 0.0f, 2.0f));
    probe("Behind", Vector3(-1.0f, 0.0f, 0.0f));
    // Within the hull's bounds, but above its top face near the apex.
    probe("Above", Vector3(2.0f, 3.0f, 0.0f));
    probe("Far", Vector3(10.2f, 0.0f, 0.0f));  // beyond the far cap
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Sentry: enter Inside"}));

    std::array<Collider*, 4> found{};
    // The mirror image of Inside, away from the probe spheres, so the one collider counted is the
    // cone. The second point is half a unit from Above, whose radius of 0.05 cannot reach it.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(5.0f, 0.0f, -2.0f), 0.01f, found), 1);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(2.0f, 3.0f, -0.5f), 0.01f, found), 0);
}

TEST_F(MeshColliderTest, AChangedMeshRebuildsTheShape) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    auto* collider = MakeWith<MeshCollider>("Hull", Vector3(0.0f));
    // No triangles are set: the convex hull needs the four vertices alone.
    collider->convex = true;
    collider->sharedMesh = mesh;
    Frames(1);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.2f, 5.0f, 0.2f), -kVectorUp, 10.0f));
    // The same tetrahedron shifted by 5 in x and z, written to the mesh without touching the
    // collider. The old spot must become empty as well as the new one solid.
    mesh->SetVertices({{5, 0, 5}, {6, 0, 5}, {5, 1, 5}, {5, 0, 6}});
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, 5.0f, 0.2f), -kVectorUp, 10.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(5.2f, 5.0f, 5.2f), -kVectorUp, 10.0f));
}

TEST_F(MeshColliderTest, MeshRejectsTrianglesOutsideItsVertices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // With three vertices the highest valid index is 2; the next call fails because two indices do
    // not make a triangle.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), OutOfRangeError);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), OutOfRangeError);
    mesh.SetTriangles({0, 1, 2});
    // Shrinking to one vertex would leave indices 1 and 2 dangling, so the triangle list is
    // dropped.
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST_F(MeshColliderTest, MeshColliderWithoutAMeshTouchesNothing) {
    MakeWith<MeshCollider>("Empty", Vector3(0.0f));
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), -kVectorUp, 10.0f));
}

}  // namespace
}  // namespace sky::test
