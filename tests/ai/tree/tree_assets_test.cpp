/*
 * Feeds JSON to TreeAssets and checks the tree that comes out or the error that comes instead.
 * Good inputs are read back through the tree's node list, which is in pre-order, and through its
 * blackboard. Bad inputs go through ParseError, which turns a DataError into its message, and a
 * table of cases fixes each message together with the path of the JSON value it blames. One test
 * loads the shipped pawn tree by its path, and another generates deep chains to pin the nesting
 * limit.
 */
#include "ai/tree/tree_assets.h"

#include <gtest/gtest.h>

#include "ai/nodes/behavior_bool_selector_node.h"
#include "ai/nodes/behavior_wait_node.h"
#include "ai/pawn/pawn_blackboard.h"
#include "ai/tree/behavior_root_node.h"
#include "platform/core/errors.h"
#include "platform/data/json_file.h"

namespace sky::test {
namespace {

// Gives the message of the DataError that parsing raises, or an empty string if the text parses,
// which then matches none of the expected messages. Exceptions of other types are not caught here
// and fail the calling test.
std::string ParseError(const std::string& text) {
    try {
        (void)TreeAssets::Parse(ParseJson(text, "trees/bad.json"), "trees/bad.json");
    } catch (const DataError& error) {
        return error.what();
    }
    return "";
}

TEST(TreeAssets, ATreeFileGivesItsNodesTheirParametersAndItsBlackboardItsValues) {
    const auto tree = TreeAssets::Parse(ParseJson(R"({
        "blackboard": {"kind": "PawnBlackboard", "isSeeTarget": true},
        "root": {"kind": "BehaviorRootNode", "child": {
            "kind": "BehaviorBoolSelectorNode", "keySelector": "isSeeTarget", "equalValue": true,
            "nodeName": "Seen", "guid": "b1", "position": [3, 4],
            "child": {"kind": "BehaviorWaitNode", "duration": 2.5, "randomRange": 0.5}}}})",
                                                  "trees/good.json"),
                                        "trees/good.json");
    // In pre-order the root is at 0, the bool selector at 1 and the wait node at 2.
    ASSERT_EQ(tree->nodes.size(), 3u);
    // A cast to a reference throws std::bad_cast on the wrong node kind, so the test fails here
    // instead of reading through a null pointer.
    auto& gate = dynamic_cast<BehaviorBoolSelectorNode&>(*tree->nodes[1]);
    EXPECT_EQ(gate.keySelector.keyName, "isSeeTarget");
    EXPECT_TRUE(gate.equalValue);
    EXPECT_EQ(gate.nodeName, "Seen");
    EXPECT_EQ(gate.guid, "b1");
    EXPECT_EQ(gate.position, Vector2(3, 4));
    auto& wait = dynamic_cast<BehaviorWaitNode&>(*tree->nodes[2]);
    EXPECT_FLOAT_EQ(wait.duration, 2.5f);
    auto& board = dynamic_cast<PawnBlackboard&>(*tree->blackboard);
    EXPECT_TRUE(board.isSeeTarget);
}

TEST(TreeAssets, TheShippedPawnTreeLoads) {
    TreeAssets assets;
    const auto tree = assets.Load(SKYHOOK_ASSETS_DIR, "trees/pawn.json");
    EXPECT_EQ(tree->assetPath, "trees/pawn.json");
    EXPECT_EQ(tree->nodes.front()->NodeName(), "ROOT");
    // Shared pointers compare by address, so the second Load has to hand out the same tree object
    // as the first. Callers therefore share it, and a change made through one pointer is seen
    // through the other.
    EXPECT_EQ(assets.Load(SKYHOOK_ASSETS_DIR, "trees/pawn.json"), tree);
}

// A root, repeaters and a wait at the bottom: nodes in all, the deepest at depth nodes - 1.
nlohmann::json Chain(int nodes) {
    // Built from the bottom up: each pass wraps the chain so far in one more repeater. The wait
    // node and the root are the other two nodes, hence nodes - 2 passes: Chain(129) has 127
    // repeaters and its wait node at depth 128. For less than 2 the loop does not run and the
    // result still has two nodes.
    nlohmann::json node = {{"kind", "BehaviorWaitNode"}};
    for (int i = 0; i < nodes - 2; ++i) {
        node = {{"kind", "BehaviorRepeatNode"}, {"child", std::move(node)}};
    }
    return {{"root", {{"kind", "BehaviorRootNode"}, {"child", std::move(node)}}}};
}

TEST(TreeAssets, NodesNestAsDeepAsLevelObjectsAndNoDeeper) {
    // The root counts as depth 0, so 129 nodes reach exactly depth 128, the deepest that is
    // accepted.
    EXPECT_EQ(TreeAssets::Parse(Chain(129), "trees/deep.json")->nodes.size(), 129u);
    // 130 nodes make the shortest chain past the limit, with its last node at depth 129. 20000
    // goes far beyond it and has to end in the same message.
    for (int nodes : {130, 20000}) {
        // Stays empty if nothing is thrown, and then both checks below fail.
        std::string message;
        try {
            (void)TreeAssets::Parse(Chain(nodes), "trees/deep.json");
        } catch (const DataError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(": nodes nested more than 128 deep"), std::string::npos)
            << nodes << " nodes: " << message;
        // With position 0, rfind can match at the start only, so this is a prefix test. The rest
        // of the path is left open, which spares the test from spelling out more than a hundred
        // child steps.
        EXPECT_EQ(message.rfind("trees/deep.json: /root/child/child/", 0), 0u) << message;
    }
}

TEST(TreeAssets, KeysOfTheTreesBlackboardAndKeysOfTreesWithoutOneAreAccepted) {
    // The key selectors use the two accepted forms, a bare key name and an object with keyName.
    // Both keys exist on PawnBlackboard in the kind the node reads: owner as a transform,
    // isSeeTarget as a bool. The zero duration and randomRange are the lowest values allowed,
    // since negative ones are errors.
    const auto withBoard = TreeAssets::Parse(ParseJson(R"({
        "blackboard": {"kind": "PawnBlackboard"},
        "root": {"kind": "BehaviorSequenceNode", "children": [
            {"kind": "BehaviorMoveTargetNode", "keySelector": "owner"},
            {"kind": "BehaviorBoolSelectorNode", "keySelector": {"keyName": "isSeeTarget"},
             "child": {"kind": "BehaviorWaitNode", "duration": 0, "randomRange": 0}}]}})",
                                                       "trees/good.json"),
                                             "trees/good.json");
    EXPECT_EQ(withBoard->nodes.size(), 4u);
    // Without a blackboard the keys are the game code's to create.
    const auto withoutBoard = TreeAssets::Parse(
        ParseJson(R"({"root": {"kind": "BehaviorMoveTargetNode", "keySelector": "enemy"}})",
                  "trees/good.json"),
        "trees/good.json");
    EXPECT_EQ(withoutBoard->nodes.size(), 1u);
}

struct BadTree {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique in the table.
    const char* name;
    const char* text;
    // Compared as a whole, including the file name that ParseError passes in, so a change of
    // wording in the parser has to be made here too.
    const char* message;
};

class BadTrees : public ::testing::TestWithParam<BadTree> {};

TEST_P(BadTrees, AreDataErrorsAtTheirPlace) {
    EXPECT_EQ(ParseError(GetParam().text), GetParam().message);
}

// Paths count list entries from 0, so children/1 is the second child. Something left out is
// reported at the node that needs it, as when a repeater without a child is blamed at /root/child,
// while a value that is present but wrong is reported at its own path, as in /root/child/kind. An
// explicit null counts as present: leaving the blackboard out is fine, but a null one is an error.
// The key cases include a blackboard, because without one a key such as "enemy" is accepted.
INSTANTIATE_TEST_SUITE_P(
    TreeAssets, BadTrees,
    ::testing::Values(
        BadTree{"UnknownNodeKind",
                R"({"root": {"kind": "BehaviorRootNode", "child": {"kind": "Dance"}}})",
                "trees/bad.json: /root/child/kind: unknown node kind \"Dance\""},
        BadTree{"CompositeChildMissing",
                R"({"root": {"kind": "BehaviorRootNode", "child": {
                    "kind": "BehaviorSequenceNode", "children": [{"kind": "BehaviorWaitNode"},
                    null]}}})",
                "trees/bad.json: /root/child/children/1: expected a node {\"kind\": ...}"},
        BadTree{"CompositeWithoutChildren",
                R"({"root": {"kind": "BehaviorRootNode", "child": {
                    "kind": "BehaviorSelectorNode"}}})",
                "trees/bad.json: /root/child: BehaviorSelectorNode needs \"children\": a list "
                "of at least one node"},
        BadTree{"DecoratorWithoutChild",
                R"({"root": {"kind": "BehaviorRootNode", "child": {
                    "kind": "BehaviorRepeatNode", "repeatTime": 2}}})",
                "trees/bad.json: /root/child: BehaviorRepeatNode needs a \"child\" node"},
        BadTree{"UnknownBlackboardKind",
                R"({"blackboard": {"kind": "Chalkboard"},
                    "root": {"kind": "BehaviorWaitNode"}})",
                "trees/bad.json: /blackboard/kind: unknown blackboard kind \"Chalkboard\""},
        BadTree{"UnknownBlackboardField",
                R"({"blackboard": {"kind": "PawnBlackboard", "isSeen": true},
                    "root": {"kind": "BehaviorWaitNode"}})",
                "trees/bad.json: /blackboard/isSeen: unknown field \"isSeen\" of PawnBlackboard"},
        BadTree{"WrongParameterType",
                R"({"root": {"kind": "BehaviorWaitNode", "duration": "long"}})",
                "trees/bad.json: /root/duration: expected a number"},
        BadTree{"UnknownParameter", R"({"root": {"kind": "BehaviorWaitNode", "seconds": 2}})",
                "trees/bad.json: /root/seconds: unknown field \"seconds\" of BehaviorWaitNode"},
        BadTree{"ChildOnAnAction",
                R"({"root": {"kind": "BehaviorWaitNode", "child": {"kind": "BehaviorWaitNode"}}})",
                "trees/bad.json: /root/child: unknown field \"child\" of BehaviorWaitNode"},
        BadTree{"AbstractKind", R"({"root": {"kind": "BehaviorCompositeNode"}})",
                "trees/bad.json: /root/kind: node kind BehaviorCompositeNode is abstract"},
        BadTree{"SceneReference",
                R"({"blackboard": {"kind": "PawnBlackboard", "target": {"ref": "Player"}},
                    "root": {"kind": "BehaviorWaitNode"}})",
                "trees/bad.json: /blackboard/target: a tree asset cannot refer to scene objects"},
        BadTree{"NoRoot", R"({})", "trees/bad.json: missing \"root\""},
        BadTree{"NullBlackboard", R"({"blackboard": null, "root": {"kind": "BehaviorWaitNode"}})",
                "trees/bad.json: /blackboard: expected a blackboard {\"kind\": ...} (a tree "
                "without one leaves \"blackboard\" out)"},
        BadTree{"NullRoot", R"({"root": null})",
                "trees/bad.json: /root: expected a node {\"kind\": ...}"},
        BadTree{"NullChild", R"({"root": {"kind": "BehaviorRootNode", "child": null}})",
                "trees/bad.json: /root/child: expected a node {\"kind\": ...}"},
        BadTree{"NullChildren", R"({"root": {"kind": "BehaviorSequenceNode", "children": null}})",
                "trees/bad.json: /root/children: expected a list of nodes"},
        BadTree{"NullKeySelector",
                R"({"blackboard": {"kind": "PawnBlackboard"},
                    "root": {"kind": "BehaviorMoveTargetNode", "keySelector": null}})",
                "trees/bad.json: /root/keySelector: expected a key name or {\"keyName\": ...}"},
        BadTree{"NullBlackboardKind",
                R"({"blackboard": {"kind": null}, "root": {"kind": "BehaviorWaitNode"}})",
                "trees/bad.json: /blackboard/kind: expected a blackboard kind name"},
        BadTree{"NegativeDuration", R"({"root": {"kind": "BehaviorWaitNode", "duration": -1}})",
                "trees/bad.json: /root/duration: duration of BehaviorWaitNode cannot be negative"},
        BadTree{"NegativeRandomRange",
                R"({"root": {"kind": "BehaviorWaitNode", "randomRange": -0.5}})",
                "trees/bad.json: /root/randomRange: randomRange of BehaviorWaitNode cannot be "
                "negative"},
        BadTree{"NegativeRadius",
                R"({"root": {"kind": "BehaviorMoveRandomPointNode", "moveRadius": -3}})",
                "trees/bad.json: /root/moveRadius: moveRadius of BehaviorMoveRandomPointNode "
                "cannot be negative"},
        BadTree{"UnknownKey",
                R"({"blackboard": {"kind": "PawnBlackboard"}, "root": {"kind": "BehaviorRootNode",
                    "child": {"kind": "BehaviorSequenceNode", "children": [
                        {"kind": "BehaviorWaitNode"},
                        {"kind": "BehaviorMoveTargetNode", "keySelector": "enemy"}]}}})",
                "trees/bad.json: /root/child/children/1/keySelector: BehaviorMoveTargetNode "
                "reads the transform key \"enemy\", which PawnBlackboard does not have"},
        BadTree{"FieldThatIsNoKey",
                R"({"blackboard": {"kind": "PawnBlackboard"},
                    "root": {"kind": "BehaviorMoveTargetNode", "keySelector": "navMeshAgent"}})",
                "trees/bad.json: /root/keySelector: BehaviorMoveTargetNode reads the transform "
                "key \"navMeshAgent\", which PawnBlackboard does not have"},
        BadTree{"KeyOfTheWrongKind",
                R"({"blackboard": {"kind": "PawnBlackboard"},
                    "root": {"kind": "BehaviorBoolSelectorNode", "keySelector": "target",
                             "child": {"kind": "BehaviorWaitNode"}}})",
                "trees/bad.json: /root/keySelector: BehaviorBoolSelectorNode reads a bool key "
                "and \"target\" of PawnBlackboard is a transform key"}),
    [](const ::testing::TestParamInfo<BadTree>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
