/*
 * Checks the life cycle that tree nodes share: starting, ticking, stopping, being forced to an
 * end, cloning and binding to a blackboard. Scripted leaves write their calls to one common
 * journal. The fixture empties it before a test and Take drains it between steps, so an
 * expectation covers only what happened since the last Take.
 */
#include "ai/tree/behavior_node.h"

#include <gtest/gtest.h>

#include "ai/nodes/behavior_repeat_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/tree_test_nodes.h"

namespace sky::test {
namespace {

using State = BehaviorNode::State;
using Journal = std::vector<std::string>;

class BehaviorNodeTest : public ::testing::Test {
protected:
    BehaviorNodeTest() { NodeJournal().clear(); }
    // Swapping with an empty list returns the entries and clears the journal in one step.
    static Journal Take() {
        Journal taken;
        taken.swap(NodeJournal());
        return taken;
    }
    static std::unique_ptr<ScriptedNode> Leaf(std::string label, std::vector<State> script) {
        auto node = std::make_unique<ScriptedNode>();
        node->label = std::move(label);
        node->script = std::move(script);
        return node;
    }
};

TEST_F(BehaviorNodeTest, ANodeThatFinishesAtOnceStartsUpdatesAndStopsInOneTick) {
    auto leaf = Leaf("a", {State::Success});
    EXPECT_EQ(leaf->Update(), State::Success);
    EXPECT_FALSE(leaf->isStarted);
    EXPECT_EQ(Take(), (Journal{"a.start", "a.update", "a.stop"}));
    // Finishing clears isStarted, so another update runs the full cycle again.
    leaf->Update();
    EXPECT_EQ(Take(), (Journal{"a.start", "a.update", "a.stop"}));
}

TEST_F(BehaviorNodeTest, ARunningNodeStartsOnceAndStopsWhenItFinishes) {
    auto leaf = Leaf("a", {State::Running, State::Running, State::Failure});
    EXPECT_EQ(leaf->Update(), State::Running);
    EXPECT_TRUE(leaf->isStarted);
    EXPECT_EQ(leaf->Update(), State::Running);
    EXPECT_EQ(leaf->Update(), State::Failure);
    EXPECT_EQ(Take(), (Journal{"a.start", "a.update", "a.update", "a.update", "a.stop"}));
}

// Forcing Running on a running node changes nothing. Forcing an end calls stop at once, with no
// further tick.
TEST_F(BehaviorNodeTest, ForcingRunningKeepsANodeStartedAndForcingAnEndStopsIt) {
    auto leaf = Leaf("a", {State::Running});
    leaf->Update();
    Take();
    leaf->UpdateState(State::Running);
    EXPECT_TRUE(leaf->isStarted);
    EXPECT_TRUE(Take().empty());
    leaf->UpdateState(State::Failure);
    EXPECT_FALSE(leaf->isStarted);
    EXPECT_EQ(leaf->state, State::Failure);
    EXPECT_EQ(Take(), (Journal{"a.stop"}));
}

// Only a has been ticked, since a is still running and the sequence has not reached b. The forced
// end passes through the root to its child but leaves the root's own state alone, so the tree can
// go on ticking.
TEST_F(BehaviorNodeTest, ForcingAnEndReachesTheWholeSubtreeButNotTheRoot) {
    BehaviorRootNode root;
    auto sequence = std::make_unique<BehaviorSequenceNode>();
    sequence->children.push_back(Leaf("a", {State::Running}));
    sequence->children.push_back(Leaf("b", {State::Running}));
    root.child = std::move(sequence);
    root.Update();
    Take();
    root.UpdateState(State::Failure);
    // Every node below the root stops, started or not.
    EXPECT_EQ(Take(), (Journal{"a.stop", "b.stop"}));
    EXPECT_EQ(root.state, State::Running);
    EXPECT_TRUE(root.isStarted);
    EXPECT_EQ(root.child->state, State::Failure);
    EXPECT_FALSE(root.child->isStarted);
}

// The copy is taken in mid-run. State and isStarted come along with the parameters, while the
// repeat counter and the leaf's tick count begin at zero.
TEST_F(BehaviorNodeTest, AClonedSubtreeIsIndependentWithParametersCopiedAndWorkingFieldsFresh) {
    BehaviorRepeatNode repeat;
    repeat.repeatTime = 3;
    repeat.nodeName = "again";
    repeat.guid = "g-1";
    repeat.child = Leaf("a", {State::Running});
    repeat.Update();
    Take();
    auto copy = repeat.Clone();
    auto& cloned = dynamic_cast<BehaviorRepeatNode&>(*copy);
    EXPECT_EQ(cloned.repeatTime, 3);
    EXPECT_EQ(cloned.repeatCounter, 0);
    EXPECT_EQ(cloned.nodeName, "again");
    EXPECT_EQ(cloned.guid, "g-1");
    EXPECT_EQ(cloned.state, State::Running);
    EXPECT_TRUE(cloned.isStarted);
    ASSERT_NE(cloned.child, nullptr);
    EXPECT_NE(cloned.child.get(), repeat.child.get());
    auto& leaf = dynamic_cast<ScriptedNode&>(*cloned.child);
    EXPECT_EQ(leaf.label, "a");
    EXPECT_EQ(leaf.ticks, 0);

    // A change to the copied leaf must not show in the original, which proves that the child was
    // cloned and not shared.
    leaf.label = "changed";
    EXPECT_EQ(dynamic_cast<ScriptedNode&>(*repeat.child).label, "a");
}

// A root without a child and a null entry in a sequence both throw, so a broken tree is caught
// when it is cloned.
TEST_F(BehaviorNodeTest, CloningAStructuralNodeWithAMissingChildFails) {
    BehaviorRootNode root;
    EXPECT_THROW((void)root.Clone(), MissingReferenceError);
    BehaviorSequenceNode sequence;
    sequence.children.push_back(nullptr);
    EXPECT_THROW((void)sequence.Clone(), MissingReferenceError);
}

// The node holds two key selectors, and one call has to reach both as well as the node itself.
TEST_F(BehaviorNodeTest, SetBlackboardBindsEverySelectorOfTheKind) {
    Blackboard board;
    TwoKeyNode node;
    node.SetBlackboard(&board);
    EXPECT_EQ(node.blackboard, &board);
    EXPECT_EQ(node.first.blackboard, &board);
    EXPECT_EQ(node.second.blackboard, &board);
}

}  // namespace
}  // namespace sky::test
