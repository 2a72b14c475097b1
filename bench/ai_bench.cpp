// AI toolkit costs: a range detector's pass over 20 objects in range, a trigger detector's purge
// pass over 20 listed objects, and one tick of a 50-node behavior tree. None allocates.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/blackboard/blackboard.h"
#include "ai/detection/range_detector.h"
#include "ai/detection/trigger_detector.h"
#include "ai/nodes/behavior_bool_selector_node.h"
#include "ai/nodes/behavior_selector_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/nodes/behavior_wait_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/behavior_tree.h"
#include "alloc_counter.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky::bench {
namespace {

// The three users of this number must agree: the scene puts this many balls in range, and both
// detector benchmarks fail their run if the final list has any other length.
constexpr int kNearby = 20;

// Twenty balls on layer 1 around a detector at the origin, all in range, and a few more out
// of range.
struct DetectorScene {
    DetectorScene() {
        for (int i = 0; i < kNearby + 5; ++i) {
            GameObject* ball = world->CreateGameObject("Ball");
            ball->SetLayer(1);
            // Ball 19 lands at x = 1 + 0.2 * 19 = 4.8 and z = 19 % 3 = 1, about 4.9 from the
            // origin and inside the 6.0 range set below. Balls 20 to 24 sit at x = 30, well
            // outside it.
            const float distance = i < kNearby ? 1.0f + 0.2f * static_cast<float>(i) : 30.0f;
            ball->transform().SetPosition(Vector3(distance, 0.0f, static_cast<float>(i % 3)));
            balls.push_back(ball->AddComponent<SphereCollider>());
        }
        world->Step(0.02f);
    }
    std::unique_ptr<World> world = std::make_unique<World>();
    // Borrowed pointers in creation order, so the first kNearby entries are the balls in range.
    std::vector<SphereCollider*> balls;
};

void BM_DetectorRangePass(benchmark::State& state) {
    DetectorScene scene;
    auto* detector = scene.world->CreateGameObject("Eye")->AddComponent<RangeDetector>();
    detector->detectionMode = DetectionMode::Manual;
    detector->detectorRange = 6.0f;
    // The mask has one bit per layer: 1u << 1 is 2, which selects layer 1, where the balls are.
    detector->detectOnLayers.value = 1u << 1;
    long events = 0;
    detector->onDetected.Add([&events](Ref<GameObject>) { ++events; });
    scene.world->Step(0.02f);
    // This pass takes the first sight of the balls out of the measurement. The world is not
    // stepped again, so the timed passes meet an unchanged scene.
    detector->Detect();
    AllocationScope scope;
    for (auto _ : state) {
        detector->Detect();
        benchmark::DoNotOptimize(detector->detectedObjects.data());
    }
    scope.Report(state);
    if (detector->DetectedGameObjectLength() != kNearby) {
        state.SkipWithError("the detector does not see its 20 neighbours");
    }
}
BENCHMARK(BM_DetectorRangePass);

void BM_DetectorTriggerPurge(benchmark::State& state) {
    DetectorScene scene;
    auto* detector = scene.world->CreateGameObject("Volume")->AddComponent<TriggerDetector>();
    detector->detectionMode = DetectionMode::Manual;
    for (int i = 0; i < kNearby; ++i) {
        // Calls the handler directly rather than waiting for physics to report an overlap, so the
        // list is filled with exactly the first 20 balls.
        detector->OnTriggerEnter(*scene.balls[static_cast<std::size_t>(i)]);
    }
    AllocationScope scope;
    for (auto _ : state) {
        // No ball is destroyed during the loop, so a pass checks 20 entries and should remove
        // none.
        detector->Detect();
        benchmark::DoNotOptimize(detector->detectedObjects.data());
    }
    scope.Report(state);
    if (detector->DetectedGameObjectLength() != kNearby) {
        state.SkipWithError("the purge dropped live entries");
    }
}
BENCHMARK(BM_DetectorTriggerPurge);

// ROOT -> SELECTOR over 8 branches, each BOOL SELECTOR -> SEQUENCE of 4 zero waits: 50 nodes.
// Every tick walks root, selector, one bool selector (a key read), its sequence and one wait.
std::unique_ptr<BehaviorTree> MakeTree(Blackboard& board) {
    auto selector = std::make_unique<BehaviorSelectorNode>();
    for (int branch = 0; branch < 8; ++branch) {
        auto sequence = std::make_unique<BehaviorSequenceNode>();
        for (int i = 0; i < 4; ++i) {
            auto wait = std::make_unique<BehaviorWaitNode>();
            wait->duration = 0.0f;
            sequence->children.push_back(std::move(wait));
        }
        auto gate = std::make_unique<BehaviorBoolSelectorNode>();
        // All eight gates read the same key, which BM_TreeTick sets to true before the tree is
        // built.
        gate->keySelector.keyName = "go";
        gate->equalValue = true;
        gate->child = std::move(sequence);
        selector->children.push_back(std::move(gate));
    }
    auto root = std::make_unique<BehaviorRootNode>();
    root->child = std::move(selector);
    auto tree = std::make_unique<BehaviorTree>();
    tree->rootNode = std::move(root);
    auto clone = tree->Clone();
    // The board belongs to the caller, so the deleter does nothing. The caller must keep the board
    // alive longer than the tree; BM_TreeTick does so by declaring it first.
    clone->blackboard = std::shared_ptr<Blackboard>(&board, [](Blackboard*) {});
    clone->BindBlackboard();
    return clone;
}

void BM_TreeTick(benchmark::State& state) {
    Time::Reset();
    Blackboard board;
    board.SetBoolValue("go", true);
    auto tree = MakeTree(board);
    // 1 root + 1 selector + 8 * (1 gate + 1 sequence + 4 waits) = 50. The count is taken on the
    // clone, so it also shows that cloning kept every node.
    if (tree->nodes.size() != 50) {
        state.SkipWithError("the tree does not have 50 nodes");
        return;
    }
    AllocationScope scope;
    for (auto _ : state) {
        // No world is stepped here, so the loop moves the shared clock itself, one 60th of a
        // second a tick.
        Time::State().time += 1.0 / 60.0;
        benchmark::DoNotOptimize(tree->Update());
    }
    scope.Report(state);
    Time::Reset();
}
BENCHMARK(BM_TreeTick);

}  // namespace
}  // namespace sky::bench
