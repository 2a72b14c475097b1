// The cost of dispatching Update to 10,000 components, against a bare loop of virtual calls
// over the same kind of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace {

constexpr int kComponents = 10000;

class Spinner : public sky::Behaviour {
public:
    void Update() override { angle += 1.0f; }
    float angle = 0.0f;
};
}  // namespace

void RegisterFrameBenchTypes(sky::TypeRegistry& registry) {
    if (!registry.BeginFolder("bench/frame_bench")) {
        return;
    }
    registry.Declare<Spinner, sky::Behaviour>("BenchSpinner");
}

namespace {

void BM_FrameDispatch(benchmark::State& state) {
    sky::World world;
    for (int i = 0; i < kComponents / 10; ++i) {
        sky::GameObject* object = world.CreateGameObject("spinner");
        for (int c = 0; c < 10; ++c) {
            object->AddComponent<Spinner>();
        }
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60.0f);  // Starts run and the lists settle
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch);

void BM_FrameDispatch_Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<sky::Component>> components;
    for (int i = 0; i < kComponents; ++i) {
        components.push_back(std::make_unique<Spinner>());
    }
    std::vector<sky::Component*> list;
    for (auto& component : components) {
        list.push_back(component.get());
    }
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        for (sky::Component* component : list) {
            component->Update();
        }
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch_Baseline);

// 100 shots made and destroyed a frame later by a delayed destroy, against the same shots
// destroyed at the end of their own frame: the allocations of both are the objects' own.
void RunShots(benchmark::State& state, float destroyAfter) {
    sky::World world;
    std::vector<sky::GameObject*> shots;
    shots.reserve(100);
    const auto wave = [&] {
        shots.clear();
        for (int i = 0; i < 100; ++i) {
            shots.push_back(world.CreateGameObject("shot"));
        }
        for (sky::GameObject* shot : shots) {
            world.Destroy(shot, destroyAfter);
        }
        world.Step(1.0f / 60.0f);
        world.Step(1.0f / 60.0f);
    };
    wave();
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        wave();
    }
    allocations.Report(state);
}

void BM_FrameDelayedDestroy(benchmark::State& state) {
    RunShots(state, 1.0f / 60.0f);
}
BENCHMARK(BM_FrameDelayedDestroy)->Unit(benchmark::kMicrosecond);

void BM_FrameDelayedDestroy_Baseline(benchmark::State& state) {
    RunShots(state, 0.0f);
}
BENCHMARK(BM_FrameDelayedDestroy_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
