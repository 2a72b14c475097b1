// Navigation cost: one crowd frame of 50 agents crossing a 60 x 60 ground among ten blocks,
// each sent to a new random point when it arrives.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky::bench {
namespace {

constexpr int kAgents = 50;
constexpr float kFrame = 1.0f / 60.0f;

// The order of the constructor matters: boxes first, then Build over them, then the agents, whose
// RandomPoint calls sample the built mesh.
struct CrowdScene {
    CrowdScene() {
        // The benchmark library may call the function several times, and each new scene then draws
        // the same starting points and destinations.
        Random::InitState(11);
        Box(Vector3(0, -0.5f, 0), Vector3(60, 1, 60), 8);
        for (int i = 0; i < 10; ++i) {
            // Two rows of five blocks: block 7 has column 2 and stands at (0, 1, 8). Two units
            // high and centred at 1, they rest on the ground's top at height 0.
            Box(Vector3(-20.0f + 10.0f * static_cast<float>(i % 5), 1.0f, i < 5 ? -8.0f : 8.0f),
                Vector3(3, 2, 3), 9);
        }
        NavMeshBuildSettings settings;
        // Layers are given as bit masks here, while Box takes the plain layer number.
        settings.walkableLayers = 1u << 8;
        settings.obstacleLayers = 1u << 9;
        nav = &world->System<NavMeshWorld>();
        nav->Build(settings);
        for (int i = 0; i < kAgents; ++i) {
            GameObject* object = world->CreateGameObject("Agent");
            object->transform().SetPosition(RandomPoint());
            auto* agent = object->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 0.5f;
            agent->SetDestination(RandomPoint());
            agents.push_back(agent);
        }
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
    }

    void Box(const Vector3& position, const Vector3& size, int layer) {
        GameObject* object = world->CreateGameObject("Box");
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>()->size = size;
    }
    // Draws again until a point lies within 2 units of the mesh, so it needs a built mesh to
    // return. The radius of 28 keeps draws inside the ground's half width of 30.
    static Vector3 RandomPoint() {
        NavMeshHit hit;
        for (;;) {
            const Vector2 p = Random::insideUnitCircle() * 28.0f;
            if (NavMesh::SamplePosition(Vector3(p.x, 0.0f, p.y), hit, 2.0f, 1)) {
                return hit.position;
            }
        }
    }
    void Frame() {
        for (NavMeshAgent* agent : agents) {
            // An agent still waiting for its path keeps its destination; otherwise it could be
            // sent elsewhere before it had set out.
            if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance) {
                agent->SetDestination(RandomPoint());
            }
        }
        nav->UpdateAgents(kFrame);
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    NavMeshWorld* nav = nullptr;
    std::vector<NavMeshAgent*> agents;
};

void BM_NavCrowd(benchmark::State& state) {
    CrowdScene scene;
    AllocationScope scope;
    for (auto _ : state) {
        scene.Frame();
    }
    scope.Report(state);
}
BENCHMARK(BM_NavCrowd);

}  // namespace
}  // namespace sky::bench
