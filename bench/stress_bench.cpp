// The stress scene: 200 sentries with their view cones and radar gauges watching a vehicle on
// a fixed route, some 500 bullets in flight, 100 loose crates tumbling in turning drums and 50
// pawns hunting the targets a spawner drops every 4 s. One frame of logic and physics (the
// whole frame loop without drawing), with the allocations it makes, once the scene is warm.
// The counters give what the measured frames held, so the figure says what it measured:
// living sentries, sentries whose radar is full (firing), bullets in flight, crates awake and
// moving, pawns.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/pawn/pawn_controller.h"
#include "alloc_counter.h"
#include "combat/bullet_controller.h"
#include "combat/enemy_base.h"
#include "flow/game_manager.h"
#include "platform/data/assets.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "services/object_pooler.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmFrames = 360;       // past the 2 s a shot lives, the first radars full
constexpr float kMovingSpeed = 0.05f;  // units per second: slower is lying still

struct StressCounts {
    double sentries = 0;
    double firing = 0;
    double bullets = 0;
    double cratesMoving = 0;
    double pawns = 0;
};

class StressCounter {
public:
    void Add(const sky::World& world) {
        enemies_.clear();
        world.FindObjectsOfType<sky::EnemyBase>(enemies_);
        for (const sky::EnemyBase* enemy : enemies_) {
            sum_.sentries += enemy->isDeath ? 0 : 1;
            sum_.firing += enemy->isSeeTarget ? 1 : 0;
        }
        bullets_.clear();
        world.FindObjectsOfType<sky::BulletController>(bullets_);
        sum_.bullets += static_cast<double>(bullets_.size());
        bodies_.clear();
        world.FindObjectsOfType<sky::Rigidbody>(bodies_);
        for (const sky::Rigidbody* body : bodies_) {
            if (!body->isKinematic && body->gameObject().CompareTag("Container") &&
                !body->IsSleeping() && glm::length(body->velocity()) > kMovingSpeed) {
                sum_.cratesMoving += 1;
            }
        }
        pawns_.clear();
        world.FindObjectsOfType<sky::PawnController>(pawns_);
        sum_.pawns += static_cast<double>(pawns_.size());
        ++samples_;
    }
    void Report(benchmark::State& state) const {
        const double n = samples_ > 0 ? static_cast<double>(samples_) : 1.0;
        state.counters["sentries"] = sum_.sentries / n;
        state.counters["firing"] = sum_.firing / n;
        state.counters["bullets"] = sum_.bullets / n;
        state.counters["crates_moving"] = sum_.cratesMoving / n;
        state.counters["pawns"] = sum_.pawns / n;
    }

private:
    StressCounts sum_;
    int samples_ = 0;
    std::vector<sky::EnemyBase*> enemies_;
    std::vector<sky::BulletController*> bullets_;
    std::vector<sky::Rigidbody*> bodies_;
    std::vector<sky::PawnController*> pawns_;
};

void BM_LevelFrameStress(benchmark::State& state) {
    constexpr int kCountEvery = 64;  // frames between looks at the content, outside the timing
    {
        sky::World world;
        sky::Assets::Get().RegisterJsonScenes(world);
        world.LoadScene("stress");
        for (int i = 0; i < kWarmFrames; ++i) {
            world.Step(kStep);
        }
        // The first look sizes the counter's lists, so the later ones allocate nothing.
        StressCounter counter;
        counter.Add(world);
        int frame = 0;
        sky::bench::AllocationScope allocations;
        for (auto _ : state) {
            world.Step(kStep);
            if (++frame % kCountEvery == 0) {
                state.PauseTiming();
                counter.Add(world);
                state.ResumeTiming();
            }
        }
        allocations.Report(state);
        counter.Report(state);
    }
    // The pools and the game state are class-level: the next benchmark starts as a fresh run.
    sky::ObjectPooler::Reset();
    sky::GameManager::Reset();
}
BENCHMARK(BM_LevelFrameStress)->Unit(benchmark::kMicrosecond);

}  // namespace
