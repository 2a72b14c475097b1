// The object pool lending a burst of copies and taking them back: 500 enemy shots (each with
// its rigidbody and trigger collider) taken by number and returned, with one world frame so
// that physics sees them come and go.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"
#include "services/object_pooler.h"

namespace sky {
namespace {

constexpr int kBurst = 500;
constexpr auto kShotPool = static_cast<ObjectPoolEnum>(1);

void BM_PoolTakeReturn(benchmark::State& state) {
    World world;
    auto* pooler = world.CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
    Assets& assets = Assets::Get();
    pooler->poolObjects.push_back({"1",
                                   assets.LoadTemplateRef("templates/enemies/enemy_bullet.json"),
                                   kBurst, ExpandType::UseLast});
    // What a shot takes when it hits something.
    pooler->poolObjects.push_back({"bullet_hit",
                                   assets.LoadTemplateRef("templates/effects/bullet_hit.json"), 16,
                                   ExpandType::UseLast});
    world.Step(1.0f / 60.0f);
    std::vector<GameObject*> taken(kBurst, nullptr);
    auto burst = [&] {
        for (int i = 0; i < kBurst; ++i) {
            const Vector3 at(static_cast<float>(i % 25), 1.0f, static_cast<float>(i / 25));
            taken[static_cast<std::size_t>(i)] =
                ObjectPooler::GetPoolObject(kShotPool, true, at, Vector3(0.0f));
        }
        world.Step(1.0f / 60.0f);
        for (GameObject* shot : taken) {
            ObjectPooler::AddPool(shot);
        }
        world.Step(1.0f / 60.0f);
    };
    burst();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        burst();
    }
    allocations.Report(state);
    ObjectPooler::Reset();
}
BENCHMARK(BM_PoolTakeReturn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
