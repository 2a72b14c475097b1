// One frame of the shipped game scene with its first level on the start screen, with the fifth
// level (six sentries, two of them patrolling, and their radar gauges) instead, and of the AI
// toolkit's pawn scene: the whole frame loop, with the allocations it makes per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"

namespace {

void RunScene(benchmark::State& state, const char* scene) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene(scene);
    for (int i = 0; i < 300; ++i) {
        world.Step(1.0f / 60.0f);  // past the load and the first spawns
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    allocations.Report(state);
}

void BM_LevelFrameGame(benchmark::State& state) {
    RunScene(state, "game");
}
BENCHMARK(BM_LevelFrameGame);

void BM_LevelFrameSentries(benchmark::State& state) {
    sky::Assets& assets = sky::Assets::Get();
    assets.SetLevelOverride({assets.LoadTemplateRef("levels/level05.json")});
    RunScene(state, "game");
    assets.SetLevelOverride({});
}
BENCHMARK(BM_LevelFrameSentries);

void BM_LevelFramePawns(benchmark::State& state) {
    RunScene(state, "pawns");
}
BENCHMARK(BM_LevelFramePawns);

}  // namespace
