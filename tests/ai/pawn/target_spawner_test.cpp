/*
 * Checks when and where the spawner creates targets on a walkable ground. Spawns are collected
 * from the "target_spawned" trace lines, compared with a table of frame numbers, and then matched
 * against the objects in the world.
 */
#include "ai/pawn/target_spawner.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "platform/core/trace.h"
#include "platform/nav/nav_mesh_surface.h"

namespace sky::test {
namespace {

struct SpawnCase {
    float frame;
    std::vector<long> spawnFrames;  // of 9 frames after a first empty one (frame 0)
};

class TargetSpawnerTiming : public AiTest, public ::testing::WithParamInterface<SpawnCase> {
protected:
    TargetSpawnerTiming() {
        GameObject* ground = Make("Ground", Vector3(0, -0.5f, 0));
        ground->SetLayer(8);
        // Centred at y = -0.5 and 1 thick, the box has its top face at y = 0 and reaches 25 from
        // the centre along x and z.
        ground->AddComponent<BoxCollider>()->size = Vector3(50, 1, 50);
        GameObject* surface = world.CreateGameObject("Surface");
        // The surface becomes active only after its layer mask is set, so it does not start with
        // the wrong ground.
        surface->SetActive(false);
        surface->AddComponent<NavMeshSurface>()->walkableLayers.value = 1u << 8;
        surface->SetActive(true);
        prefab.SetRoot(GameObject::CreateTemplate("Target"));
    }

    TemplateAsset prefab{"templates/target.json"};
};

TEST_P(TargetSpawnerTiming, SpawnsEveryDelayAndDropsTheTimeBeyond) {
    auto* spawner = Make("Spawner")->AddComponent<TargetSpawner>();
    spawner->targetPrefab = TemplateRef(&prefab);
    std::vector<long> spawned;
    std::vector<nlohmann::json> positions;
    ScopedTraceSink sink([&](const nlohmann::json& line) {
        if (line["ev"] == "target_spawned") {
            spawned.push_back(line["frame"].get<long>());
            positions.push_back(line["position"]);
        }
    });
    world.Step(0.0f);  // the spawner's first frame counts from here
    for (int i = 0; i < 9; ++i) {
        world.Step(GetParam().frame);
    }
    EXPECT_EQ(spawned, GetParam().spawnFrames);
    for (const auto& position : positions) {
        EXPECT_LE(std::hypot(position[0].get<float>(), position[2].get<float>()), 25.0f);
        EXPECT_NEAR(position[1].get<float>(), 0.0f, 0.3f);
    }
    // The trace alone could report a spawn that produced nothing, so the root objects are counted
    // too.
    std::vector<GameObject*> targets;
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        if (world.root(i).name() == "Target") {
            targets.push_back(&world.root(i));
        }
    }
    EXPECT_EQ(targets.size(), GetParam().spawnFrames.size());
}

// With 1.5 s frames the third reaches 4.5 s and spawns. The count restarts from zero, so the next
// spawn again takes three full frames.
INSTANTIATE_TEST_SUITE_P(TargetSpawner, TargetSpawnerTiming,
                         ::testing::Values(SpawnCase{1.0f, {4, 8}}, SpawnCase{1.5f, {3, 6, 9}}));

}  // namespace
}  // namespace sky::test
