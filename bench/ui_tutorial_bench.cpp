// A frame of the shipped game scene while a tutorial page with its window is open (the game
// frozen, the window cut out of the dimming layer), beside the same frame with no page. An
// open page draws and lays out without allocating.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"
#include "ui/tutorial_manager.h"

namespace {

void RunTutorialFrames(benchmark::State& state, bool pageOpen) {
    sky::World world;
    sky::Assets::Get().RegisterJsonScenes(world);
    world.LoadScene("game");
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);  // past the load
    }
    if (pageOpen) {
        sky::TutorialInfo page;
        page.text = "This is your aim marker.\nDrag your finger to steer it.";
        page.showMask = true;
        page.clickMaskToClose = true;
        page.maskPosition = sky::Vector2(0.0f, -200.0f);
        page.maskScale = sky::Vector2(380.0f);
        sky::TutorialManager::Instance()->ShowTutorialInfo(page);
    }
    world.Step(1.0f / 60.0f);  // the text laid out once
    sky::bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    allocations.Report(state);
    sky::TutorialManager::Reset();
}

void BM_UiTutorialPage(benchmark::State& state) {
    RunTutorialFrames(state, true);
}
BENCHMARK(BM_UiTutorialPage);

void BM_UiTutorialPage_Baseline(benchmark::State& state) {
    RunTutorialFrames(state, false);
}
BENCHMARK(BM_UiTutorialPage_Baseline);

}  // namespace
