/*
 * Checks how a pawn picks, keeps and hands over its target, and how that choice reaches its
 * behavior tree. Pass runs one detection, and the controller turns the resulting gains and losses
 * into its target and the blackboard keys "target" and "isSeeTarget". The tree runner stays
 * disabled except in the attack test, so elsewhere the keys change through detection alone.
 */
#include "ai/pawn/pawn_controller.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "ai/detection/range_detector.h"
#include "ai/pawn/example_behavior_attack_node.h"
#include "ai/pawn/pawn_blackboard.h"
#include "ai/tree/behavior_root_node.h"
#include "platform/core/errors.h"

namespace sky::test {
namespace {

// A pawn whose tree only attacks when told to, with a manual range detector of range 5 on
// layer 1.
class PawnControllerTest : public AiTest {
protected:
    PawnControllerTest() {
        GameObject* pawn = world.CreateGameObject("Pawn");
        // The pawn is inactive while it is put together, so that its components come alive only
        // once their settings and references to each other are in place.
        pawn->SetActive(false);
        detector = pawn->AddComponent<RangeDetector>();
        detector->detectionMode = DetectionMode::Manual;
        detector->detectorRange = 5.0f;
        detector->detectOnLayers.value = 1u << 1;
        runner = pawn->AddComponent<RunBehaviorTree>();
        auto tree = std::make_shared<BehaviorTree>();
        auto root = std::make_unique<BehaviorRootNode>();
        root->child = std::make_unique<Example_BehaviorAttackNode>();
        tree->rootNode = std::move(root);
        tree->blackboard = std::make_shared<PawnBlackboard>();
        runner->tree = tree;
        runner->SetEnabled(false);
        controller = pawn->AddComponent<PawnController>();
        controller->behaviorTreeRunner = runner;
        controller->detector = detector;
        pawn->SetActive(true);
        Frames(1);
    }
    void Pass() {
        Physics::SyncTransforms();
        detector->Detect();
    }
    Transform* TargetKey() const { return controller->blackboard->GetTransformValue("target"); }
    bool SeesKey() const { return controller->blackboard->GetBoolValue("isSeeTarget"); }

    RangeDetector* detector = nullptr;
    RunBehaviorTree* runner = nullptr;
    PawnController* controller = nullptr;
};

TEST_F(PawnControllerTest, KeepsItsTargetAndHandsOverToTheNextWhenItIsLost) {
    // The controller and the runner must share one blackboard, or the tree would not see the keys
    // written for it.
    ASSERT_EQ(controller->blackboard, runner->blackboard);
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    Pass();
    EXPECT_EQ(TargetKey(), &a->transform());
    EXPECT_TRUE(SeesKey());

    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass();
    // A newcomer does not displace a target that is still in range.
    EXPECT_EQ(controller->target.Get(), &a->transform());

    a->transform().SetPosition(Vector3(30, 0, 0));
    Pass();
    EXPECT_EQ(TargetKey(), &b->transform());
    EXPECT_TRUE(SeesKey());

    b->transform().SetPosition(Vector3(30, 0, 0));
    Pass();
    EXPECT_EQ(TargetKey(), nullptr);
    EXPECT_FALSE(SeesKey());
    EXPECT_TRUE(controller->target.IsEmpty());
}

TEST_F(PawnControllerTest, LosingAnotherObjectChangesNothing) {
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass();
    b->transform().SetPosition(Vector3(30, 0, 0));
    Pass();
    EXPECT_EQ(TargetKey(), &a->transform());
    EXPECT_TRUE(SeesKey());
}

// B is not listed when A dies, so a single pass has both to drop the dead entry and to take up B.
TEST_F(PawnControllerTest, ATargetDestroyedByOthersIsReplacedByTheNextDetection) {
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    Pass();
    world.DestroyImmediate(a);
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass();
    EXPECT_EQ(TargetKey(), &b->transform());
    EXPECT_TRUE(SeesKey());
}

// B is already listed and raises no new gain. The handover has to come from the report of A's
// loss, although A's handle no longer leads to an object.
TEST_F(PawnControllerTest, ADestroyedTargetHandsOverToTheNextListedObjectWhenItsLossIsReported) {
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass();
    world.DestroyImmediate(a);
    Pass();
    EXPECT_EQ(TargetKey(), &b->transform());
    EXPECT_TRUE(SeesKey());
}

TEST_F(PawnControllerTest, TheAttackNodeStrikesTheTargetAndThePawnMovesOn) {
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass();
    runner->SetEnabled(true);
    // One frame lets the tree strike once; the runner is then disabled so that later frames do not
    // strike again.
    Frames(1);
    runner->SetEnabled(false);
    EXPECT_FALSE(a->activeSelf());
    // A is still listed until the next pass, so it is picked again; the pass then hands over.
    EXPECT_EQ(TargetKey(), &a->transform());
    Pass();
    EXPECT_EQ(TargetKey(), &b->transform());
    EXPECT_TRUE(SeesKey());

    // The id is kept because the pointer must not be used once the object has been destroyed.
    const ObjectId struck = a->id();
    Frames(99, 0.02f);  // 1.98 s after the strike
    EXPECT_NE(Object::Resolve(struck), nullptr);
    // Two more frames bring the time to 2.02 s, past the point where the struck object is
    // destroyed.
    Frames(2, 0.02f);
    EXPECT_EQ(Object::Resolve(struck), nullptr);
}

TEST_F(PawnControllerTest, AttackingWithoutATargetFails) {
    EXPECT_THROW(controller->AttackTarget(), MissingReferenceError);
}

}  // namespace
}  // namespace sky::test
