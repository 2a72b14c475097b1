/*
 * Checks how a behavior tree is cloned, ticked, stopped and restarted, both directly and through
 * the RunBehaviorTree component of a game object. The trees end in scripted leaves that write
 * their hooks into one shared journal, so a test runs ticks or frames and compares the journal
 * with the exact order of calls it expects. MakeRunner gives an object its tree and activates it;
 * from then on the runner holds its own clone, except where cloning fails and it keeps the asset.
 */
#include "ai/tree/behavior_tree.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "ai/nodes/behavior_selector_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/pawn/pawn_blackboard.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/run_behavior_tree.h"
#include "ai/tree/tree_test_nodes.h"

namespace sky::test {
namespace {

using State = BehaviorNode::State;
using Journal = std::vector<std::string>;

std::unique_ptr<ScriptedNode> Leaf(std::string label, std::vector<State> script) {
    auto node = std::make_unique<ScriptedNode>();
    node->label = std::move(label);
    node->script = std::move(script);
    return node;
}

// ROOT -> SEQUENCE [a, SELECTOR [b, c], d], every leaf running for ever.
std::shared_ptr<BehaviorTree> MakeTree() {
    auto selector = std::make_unique<BehaviorSelectorNode>();
    selector->children.push_back(Leaf("b", {State::Running}));
    selector->children.push_back(Leaf("c", {State::Running}));
    auto sequence = std::make_unique<BehaviorSequenceNode>();
    sequence->children.push_back(Leaf("a", {State::Running}));
    sequence->children.push_back(std::move(selector));
    sequence->children.push_back(Leaf("d", {State::Running}));
    auto root = std::make_unique<BehaviorRootNode>();
    root->child = std::move(sequence);
    auto tree = std::make_shared<BehaviorTree>();
    tree->rootNode = std::move(root);
    return tree;
}

// Scripted leaves appear under their own label and other nodes under their NodeName, which tells
// leaves of the same class apart.
std::vector<std::string> Labels(const BehaviorTree& tree) {
    std::vector<std::string> labels;
    for (BehaviorNode* node : tree.nodes) {
        auto* leaf = dynamic_cast<ScriptedNode*>(node);
        labels.push_back(leaf != nullptr ? leaf->label : std::string(node->NodeName()));
    }
    return labels;
}

class BehaviorTreeTest : public AiTest {
protected:
    // The journal is static and outlives a test, so entries of an earlier test would otherwise
    // show up in this one's comparisons.
    BehaviorTreeTest() { NodeJournal().clear(); }
    static Journal TakeJournal() {
        Journal taken;
        // Reading empties the journal, so a comparison covers just the calls since the previous
        // TakeJournal.
        taken.swap(NodeJournal());
        return taken;
    }
    RunBehaviorTree* MakeRunner(const std::string& name, std::shared_ptr<BehaviorTree> tree) {
        GameObject* object = world.CreateGameObject(name);
        // The tree is assigned while the object is inactive, because activation makes the runner
        // clone it: the tests find the clone before a frame has run.
        object->SetActive(false);
        auto* runner = object->AddComponent<RunBehaviorTree>();
        runner->tree = std::move(tree);
        object->SetActive(true);
        return runner;
    }
};

TEST_F(BehaviorTreeTest, ACloneListsItsNodesInPreOrder) {
    auto clone = MakeTree()->Clone();
    EXPECT_EQ(Labels(*clone),
              (std::vector<std::string>{"ROOT", "SEQUENCE", "a", "SELECTOR", "b", "c", "d"}));
}

TEST_F(BehaviorTreeTest, ATreeWhoseRootFinishesStopsTicking) {
    BehaviorTree tree;
    auto sequence = std::make_unique<BehaviorSequenceNode>();
    sequence->children.push_back(Leaf("a", {State::Success}));
    tree.rootNode = std::move(sequence);
    EXPECT_EQ(tree.Update(), State::Success);
    // Drops the entries of the first tick, so the empty journal below speaks for the second one
    // alone.
    TakeJournal();
    EXPECT_EQ(tree.Update(), State::Success);
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(BehaviorTreeTest, StopTreeFailsEverythingBelowTheRootAndStartTreeRestartsIt) {
    RunBehaviorTree* runner = MakeRunner("Agent", MakeTree());
    Frames(1);
    // The sequence waits on its running first child, so b, c and d have not been started yet.
    EXPECT_EQ(TakeJournal(), (Journal{"a.start", "a.update"}));
    runner->StopTree();
    // Stopping reaches every leaf in pre-order, even b, c and d, which never started: OnStop can
    // come without an OnStart before it.
    EXPECT_EQ(TakeJournal(), (Journal{"a.stop", "b.stop", "c.stop", "d.stop"}));
    const BehaviorTree& tree = *runner->tree;
    EXPECT_EQ(tree.rootNode->state, State::Running);
    // Index 0 is the root, which stays Running, so the loop begins with the sequence below it.
    for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
        EXPECT_EQ(tree.nodes[i]->state, State::Failure);
        EXPECT_FALSE(tree.nodes[i]->isStarted);
    }
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());
    runner->StartTree();
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"a.start", "a.update"}));
}

TEST_F(BehaviorTreeTest, TwoRunnersOfOneAssetShareNeitherNodesNorBlackboards) {
    auto asset = MakeTree();
    asset->blackboard = std::make_shared<PawnBlackboard>();
    RunBehaviorTree* first = MakeRunner("First", asset);
    RunBehaviorTree* second = MakeRunner("Second", asset);
    ASSERT_NE(first->tree, asset);
    ASSERT_NE(first->tree, second->tree);
    // Index 2 is leaf a in the pre-order list, after the root and the sequence.
    EXPECT_NE(first->tree->nodes[2], second->tree->nodes[2]);
    EXPECT_NE(first->blackboard, second->blackboard);
    EXPECT_NE(first->blackboard, asset->blackboard);
    first->blackboard->SetBoolValue("isSeeTarget", true);
    EXPECT_FALSE(second->blackboard->GetBoolValue("isSeeTarget"));
    EXPECT_EQ(first->tree->nodes[2]->blackboard, first->blackboard.get());
    EXPECT_EQ(first->blackboard->owner.Get(), &first->transform());
    EXPECT_TRUE(asset->blackboard->boolVariables.empty());
    Frames(1);
    EXPECT_FALSE(asset->rootNode->isStarted);
}

TEST_F(BehaviorTreeTest, ATreeWithoutABlackboardGetsAnEmptyOne) {
    RunBehaviorTree* runner = MakeRunner("Agent", MakeTree());
    ASSERT_NE(runner->blackboard, nullptr);
    EXPECT_TRUE(runner->blackboard->transformVariables.empty());
    EXPECT_EQ(runner->tree->blackboard, runner->blackboard);
}

TEST_F(BehaviorTreeTest, ARunnerWhoseTreeCannotBeClonedNeverTicksTheAsset) {
    auto asset = std::make_shared<BehaviorTree>();
    asset->rootNode = std::make_unique<BehaviorRootNode>();  // no child
    RunBehaviorTree* runner = MakeRunner("Agent", asset);
    EXPECT_EQ(runner->tree, asset);
    EXPECT_EQ(runner->blackboard, nullptr);
    Frames(2);
    EXPECT_FALSE(asset->rootNode->isStarted);
}

}  // namespace
}  // namespace sky::test
