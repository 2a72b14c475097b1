// One frame of a busy scene drawn offscreen at 540 x 960: 2,000 primitives (a quarter of them
// transparent) and 200 UI quads (textured, filled, masked). Software OpenGL on most build
// machines, so the figure is reported without a goal. Heap allocations counted are the
// engine's own (the driver allocates with malloc, which the counter does not see).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_draw_list.h"

namespace {

constexpr int kPrimitives = 2000;
constexpr int kUiQuads = 200;

void BuildScene(sky::World& world) {
    sky::GameObject* eye = world.CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 30.0f, -40.0f});
    eye->transform().SetEulerAngles({35.0f, 0.0f, 0.0f});
    eye->AddComponent<sky::Camera>();
    sky::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<sky::Light>();
    for (int i = 0; i < kPrimitives; ++i) {
        sky::GameObject* object = world.CreateGameObject("Prop");
        // Fifty to a row, 1.6 apart, in 40 rows going away from the camera. Prop 125 is in column
        // 25 of row 2, at (0, 0, 3.2).
        object->transform().SetPosition(
            {static_cast<float>(i % 50) * 1.6f - 40.0f, 0.0f, static_cast<float>(i / 50) * 1.6f});
        // Whole-number arithmetic, multiplied before the remainder is taken: prop 125 gives 2125
        // and so 325 degrees.
        object->transform().SetEulerAngles({0.0f, static_cast<float>(i * 17 % 360), 0.0f});
        auto* renderer = object->AddComponent<sky::MeshRenderer>();
        // Shapes repeat after 5 props, colours after 6 and transparency after 4, so the same mix
        // returns only after 60. The cast relies on the values 0 to 4 being primitives.
        renderer->SetPrimitive(static_cast<sky::PrimitiveType>(i % 5));
        renderer->SetColor(
            {0.4f + 0.1f * static_cast<float>(i % 6), 0.6f, 0.3f, i % 4 == 0 ? 0.5f : 1.0f});
        // Must use the same test as the alpha above, so that the props with alpha 0.5 are the ones
        // marked transparent.
        renderer->SetTransparent(i % 4 == 0);
    }
}

// The quads point to sprite, which must outlive the list's use.
void BuildUi(sky::UiDrawList& list, const sky::UiTexture& sprite) {
    for (int i = 0; i < kUiQuads; ++i) {
        sky::UiQuad quad;
        // Ten columns of 54 and twenty rows of 48 fill the 540 x 960 target. Quad 137 starts at
        // (378, 624).
        const float x = static_cast<float>(i % 10) * 54.0f;
        const float y = static_cast<float>(i / 10) * 48.0f;
        quad.min = {x, y};
        quad.max = {x + 50.0f, y + 44.0f};
        quad.color = {1.0f, 0.8f, 0.3f, 0.9f};
        quad.texture = i % 2 == 0 ? &sprite : nullptr;
        if (i % 7 == 0) {
            quad.fill = sky::UiFill::Radial360;
            quad.fillAmount = 0.6f;
        }
        // The order of adding matters: quad 100 writes the mask, 101 to 109 are tested against it,
        // and 110 clears it for those after.
        if (i == 100) {
            quad.stencil = sky::UiStencil::WriteMask;
        } else if (i > 100 && i < 110) {
            quad.stencil = sky::UiStencil::InsideMask;
        } else if (i == 110) {
            quad.stencil = sky::UiStencil::ClearMask;
        }
        list.Add(quad);
    }
}

void BM_RenderOffscreen(benchmark::State& state) {
    std::string error;
    std::unique_ptr<sky::OffscreenRenderer> offscreen =
        sky::OffscreenRenderer::Create(540, 960, error);
    if (offscreen == nullptr) {
        // Returning before the loop marks this benchmark as failed with the message and lets the
        // others run.
        state.SkipWithError(("no OpenGL context can be had here: " + error).c_str());
        return;
    }
    {
        sky::World world;
        BuildScene(world);
        sky::UiTexture sprite;
        sprite.width = 64;
        sprite.height = 64;
        // Four bytes a pixel, 16384 in all.
        sprite.pixels.assign(64 * 64 * 4, 200);
        sky::UiDrawList ui;
        BuildUi(ui, sprite);
        // The lambda holds a reference to the local list, so the source must be taken away before
        // this block ends.
        offscreen->renderer().SetUiSource([&ui] { return &ui; });
        for (int i = 0; i < 3; ++i) {
            offscreen->Draw(world);  // uploads and buffer growth happen here
        }
        sky::bench::AllocationScope allocations;
        for (auto _ : state) {
            offscreen->Draw(world);
        }
        allocations.Report(state);
        state.counters["objects"] = offscreen->renderer().stats().objects;
        state.counters["drawCalls"] = offscreen->renderer().stats().drawCalls;
        // The renderer outlives the list, and would otherwise keep a source that refers to a
        // destroyed one.
        offscreen->renderer().SetUiSource(nullptr);
    }
}
BENCHMARK(BM_RenderOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
