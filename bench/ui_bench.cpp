// The cost of laying out, drawing and hit-testing a HUD of 200 UI elements (images, fills,
// texts, buttons and a mask) per frame; a steady UI allocates nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// Both counts feed BuildHud and the items-processed figure, so a change here keeps the two in
// step.
constexpr int kPanels = 20;
constexpr int kPerPanel = 9;  // with its panel, 10 elements a panel: 200 in all

// Puts both anchors on one point. The panels spread over the canvas by that anchor, the items over
// their panel by the position offset.
sky::RectTransform* Rect(sky::GameObject& object, sky::Vector2 anchor, sky::Vector2 position,
                         sky::Vector2 size) {
    auto* rect = object.AddComponent<sky::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

void BuildHud(sky::World& world) {
    sky::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<sky::RectTransform>();
    canvas->AddComponent<sky::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
        sky::GameObject* panel = world.CreateGameObject("Panel", &canvas->transform());
        // Four columns and five rows: the column is divided as a float, while p / 4 is an integer
        // division first. Panel 6 gets the anchor (2/3, 1/4), panel 19 the corner (1, 1).
        Rect(*panel, {(p % 4) / 3.0f, (p / 4) / 4.0f}, {0, 0}, {260, 300});
        panel->AddComponent<sky::Image>();
        if (p == 0) {
            panel->AddComponent<sky::Mask>();
        }
        for (int i = 0; i < kPerPanel; ++i) {
            sky::GameObject* item = world.CreateGameObject("Item", &panel->transform());
            // A 3 by 3 grid around the panel's centre, steps of 80 in x and 90 in y: item 5 sits
            // at (80, 0). Column 0 holds texts, column 1 plain images, column 2 half-filled
            // buttons, three of each in a panel.
            Rect(*item, {0.5f, 0.5f}, {(i % 3) * 80.0f - 80.0f, (i / 3) * 90.0f - 90.0f}, {70, 80});
            if (i % 3 == 0) {
                auto* text = item->AddComponent<sky::Text>();
                // As i stays below 10, no two texts share a number: panel 2, item 3 reads "23".
                text->text = std::to_string(p * 10 + i);
                text->alignment = sky::TextAnchor::MiddleCenter;
            } else {
                auto* image = item->AddComponent<sky::Image>();
                if (i % 3 == 2) {
                    image->type = sky::Image::Type::Filled;
                    image->SetFillAmount(0.5f);
                    item->AddComponent<sky::Button>();
                }
            }
        }
    }
}

void BM_UiLayout(benchmark::State& state) {
    sky::World world;
    BuildHud(world);
    sky::UiSystem& ui = world.System<sky::UiSystem>();
    ui.Layout();  // fonts baked, lists grown
    benchmark::DoNotOptimize(ui.drawList().quads().data());
    sky::bench::AllocationScope allocations;
    int found = 0;
    for (auto _ : state) {
        ui.Layout();
        // Eight points on a line from (20, 40) to (440, 810). The hits are summed and handed to
        // DoNotOptimize so that the lookups are not dropped.
        for (int probe = 0; probe < 8; ++probe) {
            found += ui.ButtonAt({probe * 60.0f + 20.0f, probe * 110.0f + 40.0f}) != nullptr;
        }
        benchmark::DoNotOptimize(ui.drawList().quads().data());
    }
    allocations.Report(state);
    benchmark::DoNotOptimize(found);
    state.counters["quads"] = static_cast<double>(ui.drawList().quads().size());
    state.SetItemsProcessed(state.iterations() * kPanels * (kPerPanel + 1));
}
BENCHMARK(BM_UiLayout);

// The same HUD through whole frames with a press and a release every other frame, so that the
// pointer dispatch lays out a second time.
void BM_UiFrameWithTaps(benchmark::State& state) {
    sky::World world;
    BuildHud(world);
    // The pointer is static and outlives the world, so it is reset here and again after the loop,
    // whether a press or a release came last.
    sky::Pointer::Reset();
    world.Step(1.0f / 60.0f);
    sky::bench::AllocationScope allocations;
    bool press = true;
    for (auto _ : state) {
        // One iteration is one frame, so a whole tap takes two.
        sky::Pointer::BeginFrame();
        if (press) {
            sky::Pointer::Press(100, 700);
        } else {
            sky::Pointer::Release();
        }
        press = !press;
        world.Step(1.0f / 60.0f);
    }
    allocations.Report(state);
    sky::Pointer::Reset();
}
BENCHMARK(BM_UiFrameWithTaps);

}  // namespace
