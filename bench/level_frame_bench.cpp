// One frame of the shipped game scene: its first level on the start screen and in flight, and
// the fifth level (six sentries, two of them patrolling, and their radar gauges) instead; and of
// the AI toolkit's pawn scene: the whole frame loop, with the allocations it makes per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "flow/game_manager.h"
#include "platform/data/assets.h"
#include "platform/input/pointer.h"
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

// The finger held and circling, so that the vehicle keeps steering, flying, banking and the
// camera keeps turning, following and widening.
void BM_LevelFrameInFlight(benchmark::State& state) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene("game");
    world.Step(1.0f / 60.0f);
    sky::GameManager::Instance->StartGame();
    sky::Pointer::Reset();
    sky::Pointer::Press(270.0f, 480.0f);
    int frame = 0;
    auto fly = [&] {
        const float angle = static_cast<float>(frame++) * 0.05f;
        sky::Pointer::BeginFrame();
        sky::Pointer::Move(270.0f + 120.0f * std::cos(angle), 480.0f + 120.0f * std::sin(angle));
        world.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) {
        fly();
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        fly();
    }
    allocations.Report(state);
    sky::Pointer::Reset();
}
BENCHMARK(BM_LevelFrameInFlight);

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
