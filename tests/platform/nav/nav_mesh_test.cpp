/*
 * Builds a navigation mesh from box colliders in a small scene and checks point queries and agents
 * on it. The fixture only requests the mesh; it comes into being in the first frame, or earlier
 * when a query or an agent needs it. Agent tests then set a destination, step frames while the
 * path is worked out and followed, and look at distance, status and velocity.
 */
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/project_settings.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/physics/box_collider.h"
#include "platform/platform_world.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Layer numbers, not masks: the surface settings shift 1 by them, giving 256 and 512.
constexpr int kWalkable = 8;
constexpr int kObstacle = 9;

// A 20 x 20 ground with its top at y = 0 and a 4 x 3 x 4 block at the origin.
class NavMeshTest : public ::testing::Test, public test::PlatformWorld {
protected:
    NavMeshTest() : PlatformWorld(0.02f) {
        // Settings are global, so changes from an earlier test are dropped before the scene is
        // made.
        ProjectSettings::Reset();
        Box("Ground", kWalkable, Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        // Taller than an agent: the voxels see its surface, and the ground inside must go too.
        Box("Block", kObstacle, Vector3(0, 1.5f, 0), Vector3(4, 3, 4));
        GameObject* surface = world.CreateGameObject("Surface");
        // Inactive while the component is added and its layer masks are filled in, so that it
        // first becomes active with both set.
        surface->SetActive(false);
        auto* settings = surface->AddComponent<NavMeshSurface>();
        settings->walkableLayers.value = 1u << kWalkable;
        settings->obstacleLayers.value = 1u << kObstacle;
        surface->SetActive(true);
    }

    // The position is the box's centre: the ground at y = -0.5 with height 1 tops out at 0, and
    // the block at 1.5 with height 3 spans 0 to 3.
    void Box(const std::string& name, int layer, const Vector3& position, const Vector3& size) {
        GameObject* object = world.CreateGameObject(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>()->size = size;
    }
    NavMeshAgent* MakeAgent(const Vector3& position) {
        GameObject* object = world.CreateGameObject("Agent");
        object->transform().SetPosition(position);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 1.0f;
        return agent;
    }
    // Looks from above and ignores y. The block's half width is 2, so a margin of 0.3 rejects
    // points with both |x| and |z| under 2.3.
    static bool InsideBlock(const Vector3& p, float margin) {
        return std::fabs(p.x) < 2.0f + margin && std::fabs(p.z) < 2.0f + margin;
    }
};

TEST_F(NavMeshTest, TheSceneMeshIsBuiltBeforeTheFirstUpdate) {
    EXPECT_FALSE(world.System<NavMeshWorld>().hasMesh());
    Frames(1);
    EXPECT_TRUE(world.System<NavMeshWorld>().hasMesh());
    EXPECT_GT(world.System<NavMeshWorld>().polygonCount(), 0);
}

// The area mask holds one bit per area: 1 selects area 0 and 2 selects area 1.
struct SampleCase {
    const char* name;
    Vector3 source;
    float maxDistance;
    int areaMask;
    bool found;
};

class NavMeshSample : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavMeshSample, FindsTheNearestWalkablePointWithinTheDistance) {
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    // No frame has run yet, so the query itself has to bring about the requested build.
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.areaMask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
        EXPECT_FALSE(InsideBlock(hit.position, 0.3f));  // the block and the agent radius
        EXPECT_EQ(hit.mask, 1);
    } else {
        // A miss is marked by an infinite position, not by the source point.
        EXPECT_EQ(hit.position.x, mathf::kInfinity);
    }
}

// From (0, 1, 0) the block's sides are 2 away, out of reach at distance 1, while 4 from the origin
// reaches past side and agent radius. The ground ends at x = 10, so (30, 0, 0) is 20 off.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshSample,
    ::testing::Values(SampleCase{"AboveTheGround", Vector3(6, 2, 6), 3.0f, 1, true},
                      SampleCase{"TooFarAbove", Vector3(6, 5, 6), 3.0f, 1, false},
                      SampleCase{"InsideTheBlockNearby", Vector3(0, 1, 0), 1.0f, 1, false},
                      SampleCase{"InsideTheBlockFarEnough", Vector3(0, 0, 0), 4.0f, 1, true},
                      SampleCase{"OffTheGround", Vector3(30, 0, 0), 3.0f, 1, false},
                      SampleCase{"AnotherArea", Vector3(6, 0, 6), 3.0f, 2, false},
                      SampleCase{"EveryArea", Vector3(6, 0, 6), 3.0f, NavMesh::AllAreas, true}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, AnAgentWalksAroundTheBlockAndBrakesWithinStoppingDistance) {
    Frames(1);
    NavMeshAgent* agent = MakeAgent(Vector3(-6, 0, 0));
    EXPECT_EQ(agent->remainingDistance(), mathf::kInfinity);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    // The straight line is 12 long and blocked. Round the corners at z = 2 it is at least 2 *
    // sqrt(16 + 4) + 4, about 12.9, which the bound of 12.2 below tells apart.
    ASSERT_TRUE(agent->SetDestination(Vector3(6, 0, 0)));
    // The request is accepted at once, but the path itself appears only with the next frame.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The way round the block is longer than the straight line.
    EXPECT_GT(agent->remainingDistance(), 12.2f);

    // The cap ends the loop for an agent that gets stuck, and the check after it reports that.
    int frames = 0;
    while (agent->remainingDistance() > agent->stoppingDistance && frames < 1000) {
        Frames(1);
        EXPECT_FALSE(InsideBlock(agent->transform().position(), 0.2f));
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    // Crossing the stopping distance is not yet standing still; these frames give it time to
    // brake. The path is kept after arrival.
    Frames(100);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST_F(NavMeshTest, ADestinationOffTheMeshGivesNoUsablePath) {
    Frames(1);
    NavMeshAgent* agent = MakeAgent(Vector3(-6, 0, 0));
    EXPECT_FALSE(agent->SetDestination(Vector3(40, 0, 40)));
    // A frame passes to show that the refused request does not turn into a path later.
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), mathf::kInfinity);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->SetDestination(Vector3(mathf::kInfinity)));
}

TEST_F(NavMeshTest, ResettingThePathStopsTheAgent) {
    Frames(1);
    NavMeshAgent* agent = MakeAgent(Vector3(-6, 0, -6));
    agent->SetDestination(Vector3(6, 0, 6));
    // Gets the agent moving first, as a stop from rest would prove nothing.
    Frames(20);
    agent->ResetPath();
    EXPECT_EQ(agent->remainingDistance(), mathf::kInfinity);
    // The path is gone immediately, whereas the speed is only checked after time to slow down.
    Frames(100);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST_F(NavMeshTest, AnAgentEnabledBeforeTheFirstFrameBringsTheRequestedMeshForward) {
    NavMeshAgent* agent = MakeAgent(Vector3(-6, 0, -6));
    // True without any frame, so creating the agent must already have led to the mesh being built.
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMeshAgent* stranded = MakeAgent(Vector3(40, 0, 40));
    EXPECT_FALSE(stranded->isOnNavMesh());
    // The ground reaches only to 10 on each axis, so (40, 0, 40) has no mesh; warping onto the
    // ground puts the agent on it.
    EXPECT_TRUE(stranded->Warp(Vector3(6, 0, 6)));
    // Removing one agent before the first frame must leave the other one's place on the mesh
    // intact.
    world.DestroyImmediate(&agent->gameObject());
    Frames(1);
    EXPECT_TRUE(stranded->isOnNavMesh());
}

}  // namespace
}  // namespace sky
