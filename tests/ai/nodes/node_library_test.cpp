// Timelines of the node library: what each kind reports tick by tick.
#include <gtest/gtest.h>

#include "ai/blackboard/blackboard.h"
#include "ai/nodes/behavior_bool_selector_node.h"
#include "ai/nodes/behavior_move_target_node.h"
#include "ai/nodes/behavior_print_node.h"
#include "ai/nodes/behavior_repeat_node.h"
#include "ai/nodes/behavior_selector_node.h"
#include "ai/nodes/behavior_sequence_node.h"
#include "ai/nodes/behavior_wait_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/tree_test_nodes.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sky::test {
namespace {

using State = BehaviorNode::State;
using States = std::vector<State>;
using Journal = std::vector<std::string>;
constexpr State R = State::Running;
constexpr State F = State::Failure;
constexpr State S = State::Success;

// The script gives the state the leaf reports on each tick, and the label prefixes its journal
// lines, as in "a.start".
std::unique_ptr<ScriptedNode> Leaf(std::string label, States script) {
    auto node = std::make_unique<ScriptedNode>();
    node->label = std::move(label);
    node->script = std::move(script);
    return node;
}

// The node keeps its state between calls, so two calls in a row continue one timeline.
States Ticks(BehaviorNode& node, int count) {
    States states;
    for (int i = 0; i < count; ++i) {
        states.push_back(node.Update());
    }
    return states;
}

class NodeLibraryTest : public ::testing::Test {
protected:
    // The journal and the clock are shared by the whole process. Both are reset here, and the
    // clock again afterwards, so that times written by one test do not reach the next.
    NodeLibraryTest() {
        NodeJournal().clear();
        Time::Reset();
    }
    ~NodeLibraryTest() override { Time::Reset(); }
};

// One child is ticked per update, and neither a failure nor a success cuts the round short. The
// selector reports Running after a and b, Success after the last child even though c failed, and
// begins again at a on the fourth tick.
TEST_F(NodeLibraryTest, ASelectorGivesEveryChildItsTurnAndNeverFails) {
    BehaviorSelectorNode selector;
    selector.children.push_back(Leaf("a", {F}));
    selector.children.push_back(Leaf("b", {S}));
    selector.children.push_back(Leaf("c", {F}));
    EXPECT_EQ(Ticks(selector, 4), (States{R, R, S, R}));
    EXPECT_EQ(NodeJournal(),
              (Journal{"a.start", "a.update", "a.stop", "b.start", "b.update", "b.stop", "c.start",
                       "c.update", "c.stop", "a.start", "a.update", "a.stop"}));
}

// The failure of b ends the run on the second tick. The next update goes back to a instead of
// trying b again.
TEST_F(NodeLibraryTest, ASequenceStopsAtAFailureAndStartsOverNextRun) {
    BehaviorSequenceNode sequence;
    sequence.children.push_back(Leaf("a", {S}));
    sequence.children.push_back(Leaf("b", {F}));
    EXPECT_EQ(Ticks(sequence, 2), (States{R, F}));
    NodeJournal().clear();
    EXPECT_EQ(sequence.Update(), R);
    EXPECT_EQ(NodeJournal().front(), "a.start");
}

// With no child to index, the first update throws; it does not return the Failure state.
TEST_F(NodeLibraryTest, CompositesWithoutChildrenFail) {
    BehaviorSelectorNode selector;
    BehaviorSequenceNode sequence;
    EXPECT_THROW(selector.Update(), IndexOutOfRangeError);
    EXPECT_THROW(sequence.Update(), IndexOutOfRangeError);
}

// Both runs are ticked on the same node with no reset between them.
struct RepeatCase {
    int repeatTime;
    int childTicks;  // ticks the child takes to finish
    States firstRun;
    States secondRun;
};

class RepeaterTimeline : public NodeLibraryTest,
                         public ::testing::WithParamInterface<RepeatCase> {};

// The counter counts ticks, not completed runs of the child, and is not cleared when the repeater
// succeeds.
TEST_P(RepeaterTimeline, CountsTicksOfItsChildForItsWholeLife) {
    const RepeatCase& c = GetParam();
    BehaviorRepeatNode repeat;
    repeat.repeatTime = c.repeatTime;
    // A child of 5 ticks gets four Running entries and a closing Success. childTicks must be at
    // least 1, since a negative count would turn into a huge size.
    States script(static_cast<std::size_t>(c.childTicks - 1), R);
    script.push_back(S);
    repeat.child = Leaf("a", script);
    EXPECT_EQ(Ticks(repeat, static_cast<int>(c.firstRun.size())), c.firstRun);
    EXPECT_EQ(Ticks(repeat, static_cast<int>(c.secondRun.size())), c.secondRun);
}

// With a limit of 3, the third tick succeeds although the child needs 5, and the next run succeeds
// at once because the count is already reached. A limit of 0 still ticks once before it succeeds.
INSTANTIATE_TEST_SUITE_P(NodeLibrary, RepeaterTimeline,
                         ::testing::Values(RepeatCase{3, 5, {R, R, S}, {S}},
                                           RepeatCase{1, 1, {S}, {S}}, RepeatCase{0, 2, {S}, {S}}));

// The repeater ends on its second tick while the leaf is halfway through its script. The leaf is
// neither stopped nor started a second time.
TEST_F(NodeLibraryTest, ARepeaterLeavesARunningChildStarted) {
    BehaviorRepeatNode repeat;
    repeat.repeatTime = 2;
    repeat.child = Leaf("a", {R, R, R, S});
    Ticks(repeat, 2);
    EXPECT_TRUE(repeat.child->isStarted);
    EXPECT_EQ(std::count(NodeJournal().begin(), NodeJournal().end(), "a.start"), 1);
}

// The gate lets its child run while the key equals equalValue, here false. Setting the key to true
// makes the next update fail and forces an end on the whole subtree.
TEST_F(NodeLibraryTest, ABoolSelectorCutsItsChildOffWhenTheKeyStopsMatching) {
    Blackboard board;
    board.SetBoolValue("alert", false);
    BehaviorBoolSelectorNode gate;
    gate.keySelector.keyName = "alert";
    gate.equalValue = false;
    auto sequence = std::make_unique<BehaviorSequenceNode>();
    sequence->children.push_back(Leaf("a", {R}));
    gate.child = std::move(sequence);
    gate.SetBlackboard(&board);
    gate.keySelector.blackboard = &board;

    EXPECT_EQ(Ticks(gate, 2), (States{R, R}));
    NodeJournal().clear();
    board.SetBoolValue("alert", true);
    EXPECT_EQ(gate.Update(), F);
    // A lone stop shows that the leaf was not ticked again on the update that cut it off.
    EXPECT_EQ(NodeJournal(), (Journal{"a.stop"}));
    EXPECT_EQ(gate.child->state, F);
    EXPECT_FALSE(gate.isStarted);
}

// A key that is not on the board is an error and is not read as false.
TEST_F(NodeLibraryTest, ABoolSelectorWithoutItsKeyFails) {
    Blackboard board;
    BehaviorBoolSelectorNode gate;
    gate.keySelector = {"absent", &board};
    gate.child = Leaf("a", {R});
    EXPECT_THROW(gate.Update(), MissingKeyError);
}

// The wait starts at 0.0. At 0.5 exactly the duration has elapsed but not been exceeded, so it
// still runs; 0.75 ends it. The last tick, at the same time, begins a new wait. These times are
// exact in binary, so rounding cannot blur the comparison.
TEST_F(NodeLibraryTest, AWaitFollowsTheGameClockStrictly) {
    BehaviorWaitNode wait;
    wait.duration = 0.5f;
    States states;
    for (double t : {0.0, 0.25, 0.5, 0.75, 0.75}) {
        Time::State().time = t;
        states.push_back(wait.Update());
    }
    EXPECT_EQ(states, (States{R, R, R, S, R}));
}

TEST_F(NodeLibraryTest, AWaitDrawsItsDurationWithinTheRandomRangeAndNeverBelowZero) {
    // A fixed seed gives the same 200 draws on each run, so the check for a zero cannot fail by
    // chance.
    Random::InitState(3);
    BehaviorWaitNode wait;
    wait.duration = 0.5f;
    wait.randomRange = 1.0f;
    bool sawZero = false;
    for (int i = 0; i < 200; ++i) {
        Time::State().time = static_cast<double>(i);
        // A new duration is drawn when the node starts, so the previous wait is forced to end
        // before each update.
        wait.UpdateState(F);
        wait.Update();
        EXPECT_GE(wait.realDuration, 0.0f);
        EXPECT_LE(wait.realDuration, 1.5f);
        // The draw is 0.5 plus or minus 1.0, from -0.5 to 1.5. Values below zero are raised to
        // exactly 0, which is why comparing with equality works.
        sawZero |= wait.realDuration == 0.0f;
    }
    EXPECT_TRUE(sawZero);

    // A zero duration finishes on the first tick at which the clock has moved.
    BehaviorWaitNode zero;
    zero.duration = 0.0f;
    Time::State().time = 10.0;
    EXPECT_EQ(zero.Update(), R);
    Time::State().time = 10.01;
    EXPECT_EQ(zero.Update(), S);
}

TEST_F(NodeLibraryTest, APrintNodeInALoopingTreeLogsOncePerLoop) {
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info) {
            lines.emplace_back(line);
        }
    });
    BehaviorRootNode root;
    auto sequence = std::make_unique<BehaviorSequenceNode>();
    auto print = std::make_unique<BehaviorPrintNode>();
    print->printText = "hello";
    sequence->children.push_back(std::move(print));
    sequence->children.push_back(Leaf("a", {S}));
    root.child = std::move(sequence);
    // The print node takes the first tick of a loop and the leaf the second, so six ticks give
    // three lines.
    for (int i = 0; i < 6; ++i) {  // two ticks a loop
        root.Update();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"hello", "hello", "hello"}));
}

struct ArrivalCase {
    const char* name;
    BehaviorMoveTargetNode::AgentProgress agent;
    State expected;
};

class MoveTargetArrival : public ::testing::TestWithParam<ArrivalCase> {};

// The decision depends only on the values passed in, so it needs no agent or nav mesh.
TEST_P(MoveTargetArrival, NeedsThePathWithinStoppingDistanceAndLowSpeed) {
    EXPECT_EQ(BehaviorMoveTargetNode::Arrival(GetParam().agent), GetParam().expected);
}

// The values are, in order, path pending, remaining distance, stopping distance, has path, and
// velocity. A distance equal to the stopping distance counts as arrived. With a path the speed
// must also be low, with the limit between 0.44 and 0.45; without one, even a speed of 3 is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    NodeLibrary, MoveTargetArrival,
    ::testing::Values(
        ArrivalCase{"PathPending", {true, 0.0f, 1.0f, false, Vector3(0.0f)}, R},
        ArrivalCase{"Far", {false, 1.01f, 1.0f, true, Vector3(0.0f)}, R},
        ArrivalCase{"NoPathAtAll", {false, mathf::kInfinity, 1.0f, false, Vector3(0.0f)}, R},
        ArrivalCase{"AtStoppingDistance", {false, 1.0f, 1.0f, true, Vector3(0.0f)}, S},
        ArrivalCase{"StillFast", {false, 0.5f, 1.0f, true, Vector3(0.45f, 0.0f, 0.0f)}, R},
        ArrivalCase{"SlowEnough", {false, 0.5f, 1.0f, true, Vector3(0.44f, 0.0f, 0.0f)}, S},
        ArrivalCase{"FastWithoutAPath", {false, 0.5f, 1.0f, false, Vector3(3.0f, 0.0f, 0.0f)}, S}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
