/*
 * Checks what raycasts and sphere overlaps report: which collider, at what distance, and under
 * which layer mask, trigger setting and buffer size. Each test places a few colliders at round
 * coordinates so that the expected distances follow by subtraction, then queries without stepping
 * a frame. Where a transform changes after the physics side may have seen it, the test calls
 * Physics::SyncTransforms before asking again.
 */
#include <gtest/gtest.h>

#include <array>

#include "physics_fixture.h"

namespace sky::test {
namespace {

class PhysicsQueries : public PhysicsTest {
protected:
    // Leaves the size at its default, a unit cube, so the face towards the origin lies 0.5 before
    // the given position.
    BoxCollider* Box(const std::string& name, const Vector3& position, int layer) {
        auto* box = MakeWith<BoxCollider>(name, position);
        box->gameObject().SetLayer(layer);
        return box;
    }
};

struct RayCase {
    const char* name;
    // Bit n admits layer n, so ~1u admits every layer except 0.
    std::uint32_t mask;
    float maxDistance;
    const char* expected;  // null: no hit
    // Not read when expected is null, since the test returns before comparing it.
    float distance;
};

// Takes Box from PhysicsQueries and adds the RayCase parameter, so the plain tests below can use
// the same helper without being parameterised.
class RaycastMasks : public PhysicsQueries, public ::testing::WithParamInterface<RayCase> {};

// Unit boxes at x = 2, 4 and 6 on layers 0, 1 and 2; the ray runs along +x from the origin.
TEST_P(RaycastMasks, HitsTheNearestColliderOnTheMasksLayers) {
    const RayCase& c = GetParam();
    Box("Near", Vector3(2.0f, 0.0f, 0.0f), 0);
    Box("Middle", Vector3(4.0f, 0.0f, 0.0f), 1);
    Box("Far", Vector3(6.0f, 0.0f, 0.0f), 2);
    RaycastHit hit;
    // The direction has length 2 on purpose: the expected distances are in world units, so Near
    // must be reported at 1.5, not at 0.75 as a multiple of the direction.
    const bool found =
        Physics::Raycast(Vector3(0.0f), Vector3(2.0f, 0.0f, 0.0f), hit, c.maxDistance, c.mask);
    if (c.expected == nullptr) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +x, so the hit's x equals its distance.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// Distances are the box centre minus 0.5. BeyondMaxDistance masks out Near, and its limit of 3
// stops short of Middle's face at 3.5, so nothing is left to hit.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastMasks,
    ::testing::Values(RayCase{"AllLayers", Physics::kAllLayers, mathf::kInfinity, "Near", 1.5f},
                      RayCase{"SkipsMaskedNearest", ~1u, mathf::kInfinity, "Middle", 3.5f},
                      RayCase{"OnlyFarLayer", 1u << 2, mathf::kInfinity, "Far", 5.5f},
                      RayCase{"BeyondMaxDistance", ~1u, 3.0f, nullptr, 0.0f},
                      RayCase{"EmptyMask", 0u, mathf::kInfinity, nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// The fixture sets queriesHitTriggers to true before each test and again afterwards, so switching
// this static off here does not leak into other tests.
TEST_F(PhysicsQueries, TriggersAreHitAsTheGlobalSettingSays) {
    Box("Trigger", Vector3(2.0f, 0.0f, 0.0f), 0)->isTrigger = true;
    Box("Solid", Vector3(4.0f, 0.0f, 0.0f), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kVectorRight, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");

    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kVectorRight, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Solid");
    std::array<Collider*, 4> found{};
    // The sphere spans x from 1 to 5 and touches both boxes; a count of 1 shows that the trigger
    // was filtered out, not missed.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(3.0f, 0.0f, 0.0f), 2.0f, found), 1);
    EXPECT_EQ(found[0]->gameObject().name(), "Solid");

    // The argument given with the call wins over the global setting, which is still false.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kVectorRight, hit, mathf::kInfinity,
                                 Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");
}

TEST_F(PhysicsQueries, RayNamesTheChildColliderOfABody) {
    GameObject* body = Make("Body", Vector3(5.0f, 0.0f, 0.0f));
    AddBody(body, true);
    // The parts are named Part-2, Part0 and Part2 after their z offset. They sit 2 apart with a
    // radius of 0.5, so a ray along z = 2 can meet only the last.
    for (float z : {-2.0f, 0.0f, 2.0f}) {
        std::string name = "Part";
        name += std::to_string(static_cast<int>(z));
        GameObject* part = world.CreateGameObject(name, &body->transform());
        part->transform().SetLocalPosition(Vector3(0.0f, 0.0f, z));
        part->AddComponent<SphereCollider>();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 0.0f, 2.0f), kVectorRight, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Part2");
    // The collider belongs to the child, but the rigidbody reported is the one on its parent.
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsQueries, AChildColliderMovedWithinItsTurningBodyIsSeenWhereItIs) {
    GameObject* body = Make("Body", Vector3(5.0f, 0.0f, 0.0f));
    AddBody(body, true);
    GameObject* part = world.CreateGameObject("Part", &body->transform());
    part->AddComponent<SphereCollider>();
    // The part sits at the body's origin, so these turns leave its centre in place. The last one
    // leaves the body at 9 * 17 = 153 degrees.
    for (int step = 0; step < 10; ++step) {
        // Turning the body alone must not be mistaken for the part moving.
        body->transform().SetEulerAngles(Vector3(0.0f, 17.0f * static_cast<float>(step), 0.0f));
        Physics::SyncTransforms();
    }
    // A world position set under a turned parent: the part's offset within the body must take the
    // 153 degrees into account, or the ray along z = 3 would miss it.
    part->transform().SetPosition(Vector3(5.0f, 0.0f, 3.0f));
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 0.0f, 3.0f), kVectorRight, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Part");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The part's former place must be empty, so a shape left behind there would fail the test.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 0.0f, 0.0f), kVectorRight, 10.0f));
}

TEST_F(PhysicsQueries, DownwardRayHitsATriangleSurface) {
    auto ground = std::make_shared<Mesh>("Ground");
    ground->SetVertices({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}});
    // Both triangles are wound so that the cross product of their edges points up, towards the
    // incoming ray. The collider is not made convex, so this is a flat surface without volume.
    ground->SetTriangles({0, 2, 1, 0, 3, 2});
    auto* surface = MakeWith<MeshCollider>("Ground", Vector3(0.0f, -1.0f, 0.0f));
    surface->sharedMesh = ground;
    surface->gameObject().SetLayer(3);
    RaycastHit hit;
    // The object's offset puts the surface at y = -1, hence 5 + 1 = 6 to the hit. The last query
    // repeats the ray with layer 0 alone and must miss.
    ASSERT_TRUE(Physics::Raycast(Vector3(2.0f, 5.0f, 3.0f), -kVectorUp, hit, 100.0f, 1u << 3));
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(2.0f, 5.0f, 3.0f), -kVectorUp, 100.0f, 1u));
}

TEST_F(PhysicsQueries, ObjectsMovedByTransformAreSeenAfterASync) {
    BoxCollider* box = Box("Box", Vector3(2.0f, 0.0f, 0.0f), 0);
    // Confirms that the box is found first; otherwise the miss after the move would prove nothing.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kVectorRight, 10.0f));
    box->transform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), kVectorRight, 10.0f));
}

TEST_F(PhysicsQueries, OverlapFillsAtMostTheBufferInCreationOrder) {
    std::vector<SphereCollider*> made;
    for (int i = 0; i < 25; ++i) {
        // Steps of 0.7 radians go round the circle more than once, so position gives no simple
        // order and creation order has to be kept explicitly.
        const float angle = static_cast<float>(i) * 0.7f;
        std::string name = "S";
        name += std::to_string(i);
        made.push_back(MakeWith<SphereCollider>(
            name, Vector3(3.0f * std::cos(angle), 0.0f, 3.0f * std::sin(angle))));
    }
    MakeWith<SphereCollider>("Outside", Vector3(20.0f, 0.0f, 0.0f));
    std::array<Collider*, 21> buffer{};
    // A marker just past the 20 slots offered. A write beyond the limit would put another sphere
    // here, most likely made[20], and the check after the loop would notice.
    buffer[20] = made[0];
    const int count = Physics::OverlapSphere(Vector3(0.0f), 6.0f, buffer.data(), 20);
    ASSERT_EQ(count, 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)], made[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(buffer[20], made[0]);

    std::array<Collider*, 40> roomy{};
    // With room to spare, the result is the number found, not the buffer's size; Outside, at 20,
    // is beyond the radius of 6.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 6.0f, roomy), 25);
}

TEST_F(PhysicsQueries, OverlapTestsTheShapeNotItsBounds) {
    BoxCollider* box = Box("Turned", Vector3(0.0f), 0);
    box->size = Vector3(2.0f);
    box->transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    std::array<Collider*, 2> found{};
    // Turned by 45 degrees, the box has bounds reaching 1.41 along x and z, which contain this
    // point. Its face in this direction is only 1 from the centre while the point is 1.70 away,
    // too far for a radius of 0.2.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(1.2f, 0.0f, 1.2f), 0.2f, found), 0);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(1.0f, 0.0f, 0.0f), 0.2f, found), 1);
    // Right at the box's centre, so only the mask, which leaves out layer 0, can make this empty.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 0.1f, found, 1u << 5), 0);
}

TEST_F(PhysicsQueries, DisabledCollidersAreNotFound) {
    BoxCollider* box = Box("Box", Vector3(2.0f, 0.0f, 0.0f), 0);
    // Neither a frame nor a sync follows: switching the collider off or on must show in the very
    // next query.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), kVectorRight, 10.0f));
    std::array<Collider*, 2> found{};
    EXPECT_EQ(Physics::OverlapSphere(Vector3(2.0f, 0.0f, 0.0f), 1.0f, found), 0);
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), kVectorRight, 10.0f));
}

}  // namespace
}  // namespace sky::test
