/*
 * Measures whole world steps over many small behaviours, in two separate scenes: movers, rotators
 * and billboards under a dragging pointer, and ropes with moving ends. Each benchmark builds its
 * scene, steps it a few times so that first-frame work is done, and only then opens the allocation
 * scope around the timed loop. The pointer is state shared by the whole process, so the first
 * benchmark resets it before and after use.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/rope_renderer.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "player/input_handler.h"
#include "services/camera_billboard.h"
#include "services/moving_objects.h"
#include "services/rotator.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of a busy level's small behaviours: 200 movers, 200 rotators and 100 billboards,
// with the input handler tracking a finger that drags across the screen (allocs 0 after
// warm-up).
void BM_FrameBehaviours(benchmark::State& state) {
    World world;
    GameObject* camera = world.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 10, -20});
    camera->AddComponent<Camera>();
    world.CreateGameObject("Input")->AddComponent<InputHandler>();
    GameObject* point = world.CreateGameObject("Point");
    point->transform().SetPosition({0, 3, 0});
    for (int i = 0; i < 200; ++i) {
        GameObject* mover = world.CreateGameObject("Mover" + std::to_string(i));
        // Movers fill a grid 20 wide and 10 deep: mover 47 stands at x = 47 % 20 = 7, z = 47 / 20
        // = 2.
        mover->transform().SetPosition({static_cast<float>(i % 20), 1, static_cast<float>(i / 20)});
        auto* moving = mover->AddComponent<MovingObjects>();
        moving->point = &point->transform();
        moving->Y = true;
        auto* rotator = mover->AddComponent<Rotator>();
        rotator->speed = 90.0f;
        rotator->ForwardY = true;
        rotator->ReverseX = i % 2 == 0;
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* sign = world.CreateGameObject("Sign" + std::to_string(i));
        sign->transform().SetPosition({static_cast<float>(i % 10), 2, static_cast<float>(i / 10)});
        sign->AddComponent<CameraBillboard>();
    }
    Pointer::Reset();
    long frame = 0;
    // The order matters: the pointer's frame is opened, then this frame's event is fed in, and
    // only then does the world step, so the input handler sees the event in the same frame.
    auto step = [&] {
        Pointer::BeginFrame();
        // A stroke every 60 frames: press, drag right, lift.
        const long phase = frame % 60;
        if (phase == 0) {
            Pointer::Press(100, 500);
        } else if (phase == 59) {
            Pointer::Release();
        } else {
            // Phase 1 puts the finger at x = 105 and phase 58 at x = 390, so it moves 5 units a
            // frame.
            Pointer::Move(100.0f + 5.0f * static_cast<float>(phase), 500);
        }
        world.Step(kFrame);
        ++frame;
    };
    // 120 frames are two full strokes, so press, drag and lift have each run before counting
    // starts, and the timed loop begins at phase 0 with a fresh press.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        step();
    }
    allocations.Report(state);
    // Leaves no finger held for whatever runs next, since the loop can stop in the middle of a
    // stroke.
    Pointer::Reset();
}
BENCHMARK(BM_FrameBehaviours)->Unit(benchmark::kMicrosecond);

// One frame of 100 ropes, each hanging from a fixed hook to an end that bobs under it: every
// strand is rebuilt in place (allocs 0 after warm-up).
void BM_FrameRopes(benchmark::State& state) {
    World world;
    GameObject* point = world.CreateGameObject("Point");
    for (int i = 0; i < 100; ++i) {
        const Vector3 at(static_cast<float>(i % 10), 5, static_cast<float>(i / 10));
        GameObject* hook = world.CreateGameObject("Hook");
        hook->transform().SetPosition(at);
        GameObject* end = world.CreateGameObject("End");
        // The end starts 3 units straight below its hook; only the end gets a mover, so the rope's
        // shape changes while its top stays fixed.
        end->transform().SetPosition(at - Vector3(0, 3, 0));
        auto* moving = end->AddComponent<MovingObjects>();
        moving->point = &point->transform();
        moving->Y = true;
        auto* rope = world.CreateGameObject("Rope")->AddComponent<RopeRenderer>();
        rope->startPoint = &hook->transform();
        rope->endPoint = &end->transform();
    }
    // These frames let the ropes build their strands first, so the timed frames only rebuild
    // existing ones.
    for (int i = 0; i < 3; ++i) {
        world.Step(kFrame);
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(kFrame);
    }
    allocations.Report(state);
}
BENCHMARK(BM_FrameRopes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
