/*
 * Measures a simulated frame in which animators and particle systems run together in one world.
 * The setup builds soldiers and effects, then a single step function sets the parameters of one
 * soldier and steps the world. The same function serves the warm-up and the timed loop, so the
 * frame counter runs on and the pattern of changes continues without a jump. Allocations are
 * counted only after the warm-up.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/fx/particle_simulation.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

GameObject* MakeSoldier(World& world, int index) {
    GameObject* soldier = world.CreateGameObject("Soldier" + std::to_string(index));
    GameObject* body = soldier->CreateChild("Body");
    for (const char* part : {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        body->CreateChild(part);
    }
    soldier->AddComponent<Animator>()->controller = "anim/soldier.json";
    return soldier;
}

void MakeEffect(World& world, int index) {
    GameObject* holder = world.CreateGameObject("Effect" + std::to_string(index));
    // The holder stays inactive until every setting is written, so the system becomes active with
    // its final values rather than the defaults.
    holder->SetActive(false);
    auto* fx = holder->AddComponent<ParticleSystem>();
    fx->looping = true;
    // The cap leaves headroom: 30 particles a second living at most 1.6 s come to about 48 at
    // once.
    fx->maxParticles = 64;
    fx->startLifetime = {0.8f, 1.6f};
    fx->startSpeed = {0.5f, 2.0f};
    fx->shape = index % 2 == 0 ? ParticleShape::Cone : ParticleShape::Sphere;
    fx->shapeRadius = 0.3f;
    fx->gravityModifier = -0.05f;
    fx->drag = 0.5f;
    // Half smoulder at a steady rate, half burst once a second.
    if (index % 2 == 0) {
        fx->rateOverTime = 30.0f;
    } else {
        fx->burstCount = 24;
        fx->duration = 1.0f;
        fx->simulationSpace = ParticleSpace::Local;
    }
    holder->SetActive(true);
}

// One frame of 100 soldier animators (walking, aiming, firing in turn) and 50 looping particle
// systems, after a warm-up that has filled every pool and loaded the controller.
void BM_AnimAdvance(benchmark::State& state) {
    // A fixed seed makes the random sequence start the same way on each run.
    Random::InitState(1);
    World world;
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        animators.push_back(MakeSoldier(world, i)->GetComponent<Animator>());
    }
    for (int i = 0; i < 50; ++i) {
        MakeEffect(world, i);
    }
    long frame = 0;
    // Each soldier changes its mind every second, staggered, so transitions happen every frame.
    auto drive = [&] {
        const auto soldier = static_cast<std::size_t>(frame % 100);
        Animator& animator = *animators[soldier];
        // The turn number plus the soldier's index picks one of four states. At frame 253, soldier
        // 53 gets (2 + 53) % 4 = 3, so it sees an enemy and fires; on its next turn, 100 frames
        // later, it gets 0 and both flags clear.
        const long phase = (frame / 100 + static_cast<long>(soldier)) % 4;
        animator.SetBool("isMove", phase == 1);
        animator.SetBool("isSeeEnemy", phase >= 2);
        if (phase == 3) {
            animator.SetTrigger("Fire");
        }
        world.Step(kFrame);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) {
        drive();
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        drive();
    }
    allocations.Report(state);
    state.counters["particles"] =
        static_cast<double>(world.System<ParticleSimulation>().particleCount());
}
BENCHMARK(BM_AnimAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
