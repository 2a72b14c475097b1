#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "alloc_counter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tween_system.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of 10,000 endless there-and-back moves, each on its own object.
void BM_TweenAdvance(benchmark::State& state) {
    World world;
    Tween::SetCapacity(10000, 0);
    for (int i = 0; i < 10000; ++i) {
        GameObject* object = world.CreateGameObject("mover");
        Tween::LocalMove(object->transform(), {0.0f, 1.0f + static_cast<float>(i % 7), 0.0f},
                         0.5f + static_cast<float>(i % 11) * 0.1f)
            .SetLoops(kInfiniteLoops, LoopType::Yoyo)
            .SetEase(static_cast<Ease>(i % 22));
    }
    TweenSystem& tweens = world.System<TweenSystem>();
    tweens.Advance(kFrame, kFrame);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Advance(kFrame, kFrame);
    }
    allocations.Report(state);
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_TweenAdvance)->Unit(benchmark::kMicrosecond);

// 10,000 float value tweens (0 to 1 in 1 s, out-quad) advanced by one frame: the cost of the
// tween system's own bookkeeping per tween. The tweens restart once they end so that every
// iteration does the same work; creating them after the capacity is reserved allocates
// nothing (the "create_allocs" counter).
constexpr int kValueTweens = 10000;

void BM_TweenValueAdvance(benchmark::State& state) {
    World world;
    Tween::SetCapacity(kValueTweens, 0);
    std::vector<float> values(kValueTweens, 0.0f);
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < kValueTweens; ++i) {
        float* out = &values[static_cast<std::size_t>(i)];
        Tween::Value(0.0f, 1.0f, 1.0f, [out](float v) { *out = v; })
            .SetEase(Ease::OutQuad)
            .SetLoops(kInfiniteLoops, LoopType::Restart);
    }
    const std::uint64_t created = bench::AllocationCount() - before;
    TweenSystem& tweens = world.System<TweenSystem>();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Advance(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["create_allocs"] = static_cast<double>(created);
    if (tweens.activeCount() != static_cast<std::size_t>(kValueTweens) || values.back() <= 0.0f) {
        state.SkipWithError("the tweens stopped or wrote nothing");
    }
}
BENCHMARK(BM_TweenValueAdvance)->Unit(benchmark::kMicrosecond);

// The floor for the work above: the same eased values for as many values in a plain loop over
// an array of elapsed times, written to an array that both sides hand to the optimiser as used.
void BM_TweenValueAdvance_Baseline(benchmark::State& state) {
    std::vector<float> elapsed(kValueTweens, 0.0f);
    std::vector<float> values(kValueTweens, 0.0f);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < elapsed.size(); ++i) {
            float t = elapsed[i] + kFrame;
            t = t >= 1.0f ? t - 1.0f : t;
            elapsed[i] = t;
            values[i] = 0.0f + (1.0f - 0.0f) * Evaluate(Ease::OutQuad, t);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}
BENCHMARK(BM_TweenValueAdvance_Baseline)->Unit(benchmark::kMicrosecond);

// 1,000 value tweens started with a completion and run to their end in one frame.
void BM_TweenChurn(benchmark::State& state) {
    World world;
    Tween::SetCapacity(1000, 25);
    TweenSystem& tweens = world.System<TweenSystem>();
    float sum = 0.0f;
    int completions = 0;
    auto churn = [&] {
        for (int i = 0; i < 1000; ++i) {
            Tween::Value(0.0f, 1.0f, 0.1f, [&sum](float v) { sum += v; })
                .SetEase(Ease::Linear)
                .OnComplete([&completions] { ++completions; });
        }
        tweens.Advance(0.2f, 0.2f);
    };
    churn();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        churn();
    }
    allocations.Report(state);
    benchmark::DoNotOptimize(sum);
    if (tweens.activeCount() != 0 || tweens.capacity() > 1024) {
        state.SkipWithError("tweens left running or the pool grew");
    }
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// The main screen's waves: 8 authored animations restarted in mid-flight, then one frame.
void BM_TweenAnimationRestart(benchmark::State& state) {
    World world;
    Tween::SetCapacity(250, 25);
    std::vector<TweenAnimation*> waves;
    for (int i = 0; i < 8; ++i) {
        auto* wave = world.CreateGameObject("wave")->AddComponent<TweenAnimation>();
        wave->animationType = TweenAnimationType::PunchScale;
        wave->endValue = {0.2f, 0.2f, 0.2f};
        wave->delay = 0.1f * static_cast<float>(i);
        waves.push_back(wave);
    }
    world.Step(kFrame);
    world.Step(kFrame);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        for (TweenAnimation* wave : waves) {
            wave->Restart();
        }
        world.Step(kFrame);
    }
    allocations.Report(state);
}
BENCHMARK(BM_TweenAnimationRestart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
