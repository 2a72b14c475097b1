// Coin flights in the shipped game scene: a burst of five coins every second, stepped until
// they land, beside the same second without coins. Once the coin pool has grown to a burst,
// flights create and destroy nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kBurst = 5;
constexpr int kFramesPerBurst = 60;

void RunCoinSeconds(benchmark::State& state, int coins) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene("game");
    auto second = [&] {
        sky::UIManager::Instance->SpawnMoney(sky::Vector3(0.0f), coins);
        for (int i = 0; i < kFramesPerBurst; ++i) {
            world.Step(1.0f / 60.0f);
        }
    };
    for (int i = 0; i < 300; ++i) {
        world.Step(1.0f / 60.0f);  // past the load
    }
    second();  // the pool grows to a burst
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        second();
    }
    allocations.Report(state);
}

void BM_UiCoinFlights(benchmark::State& state) {
    RunCoinSeconds(state, kBurst);
}
BENCHMARK(BM_UiCoinFlights)->Unit(benchmark::kMillisecond);

void BM_UiCoinFlights_Baseline(benchmark::State& state) {
    RunCoinSeconds(state, 0);
}
BENCHMARK(BM_UiCoinFlights_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
