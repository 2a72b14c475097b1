// The checksum of the world state (--checksum-every) over the game scene with its first level
// on the start screen: what one checksum frame adds, with its allocations (none).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/state_checksum.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"

namespace {

void BM_FrameChecksum(benchmark::State& state) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene("game");
    for (int i = 0; i < 300; ++i) {
        world.Step(1.0f / 60.0f);
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::app::StateChecksum(world));
    }
    allocations.Report(state);
}
BENCHMARK(BM_FrameChecksum);

}  // namespace
