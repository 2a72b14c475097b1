/*
 * Checks how a blackboard turns its fields into named entries and how those entries behave
 * afterwards. SetupBlackboard fills one map per value type from the fields; from then on the typed
 * getters and setters work on the maps and leave the fields alone. Cloning goes the other way
 * round, carrying the fields over and leaving the maps empty, so a clone needs its own setup
 * before its keys can be read. The tests use a pawn blackboard, a plain one and a sample kind
 * declared here, with scene objects from the shared test world.
 */
#include "ai/blackboard/blackboard.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/blackboard/blackboard_kind.h"
#include "ai/pawn/pawn_blackboard.h"
#include "platform/core/errors.h"

namespace sky::test {

// A kind with one field of every sort, to show which become keys.
class ZooBlackboard : public Blackboard {
public:
    // The non-zero defaults let a test tell a copied field from an entry that was merely created.
    std::int32_t count = 3;
    std::int64_t wide = 4;
    float speed = 1.5f;
    std::string label = "zoo";
    Ref<Object> anything;
    Ref<GameObject> someObject;
    bool flag = true;
};

namespace {}  // namespace

// Declares every field of ZooBlackboard, including the two that must not become keys, so their
// absence after setup comes from their type and not from a missing declaration. Nothing is
// declared when BeginFolder returns false.
void RegisterBlackboardTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/ai/blackboard/blackboard_test")) {
        return;
    }
    registry.Declare<ZooBlackboard, Blackboard>("ZooBlackboard")
        .Field("count", &ZooBlackboard::count)
        .Field("wide", &ZooBlackboard::wide)
        .Field("speed", &ZooBlackboard::speed)
        .Field("label", &ZooBlackboard::label)
        .Field("anything", &ZooBlackboard::anything)
        .Field("someObject", &ZooBlackboard::someObject)
        .Field("flag", &ZooBlackboard::flag);
}

namespace {

class BlackboardTest : public AiTest {};

TEST_F(BlackboardTest, APawnBlackboardCloneIsSetUpFromItsFields) {
    PawnBlackboard asset;
    auto board = asset.Clone();
    board->SetupBlackboard(board->kind());
    EXPECT_FALSE(board->GetBoolValue("isSeeTarget"));
    EXPECT_EQ(board->GetTransformValue("target"), nullptr);
    // A null reference still gets a key: the entry exists and reads as null, which differs from a
    // missing key, where the getter throws.
    EXPECT_EQ(board->transformVariables.count("owner"), 1u);
    EXPECT_EQ(board->GetTransformValue("owner"), nullptr);
    // Each getter looks only among entries of its own type, so a name that exists under another
    // type counts as missing.
    EXPECT_THROW((void)board->GetBoolValue("target"), MissingKeyError);
    EXPECT_THROW((void)board->GetIntValue("isSeeTarget"), MissingKeyError);
}

TEST_F(BlackboardTest, OnlyFieldsOfTheFiveKeyKindsBecomeKeys) {
    ZooBlackboard board;
    board.SetupBlackboard();
    EXPECT_EQ(board.GetIntValue("count"), 3);
    EXPECT_EQ(board.GetStringValue("label"), "zoo");
    EXPECT_TRUE(board.GetBoolValue("flag"));
    EXPECT_EQ(board.objectVariables.count("anything"), 1u);
    // The sizes are compared because reading the expected keys would also succeed if unwanted ones
    // had been added beside them.
    EXPECT_EQ(board.intVariables.size(), 1u);        // not the 64-bit "wide"
    EXPECT_EQ(board.objectVariables.size(), 1u);     // not the GameObject reference
    EXPECT_EQ(board.transformVariables.size(), 1u);  // "owner"; never "navMeshAgent"
    EXPECT_EQ(board.boolVariables.size(), 1u);
}

TEST_F(BlackboardTest, SettingUpTwiceFailsAtTheFirstKeyAndKeepsWhatWasThere) {
    ZooBlackboard board;
    board.SetupBlackboard();
    board.SetIntValue("count", 9);
    // The entry holds 9 while the field still holds 3, so reading 9 afterwards shows that the
    // failed setup did not copy the field over it.
    EXPECT_THROW(board.SetupBlackboard(), DuplicateKeyError);
    EXPECT_EQ(board.GetIntValue("count"), 9);
}

// Setup copies values once. The flag is changed on each side in turn to show that neither a field
// nor an entry follows the other.
TEST_F(BlackboardTest, KeysAndFieldsAreIndependentAfterSetup) {
    PawnBlackboard board;
    board.SetupBlackboard();
    board.isSeeTarget = true;
    EXPECT_FALSE(board.GetBoolValue("isSeeTarget"));
    board.SetBoolValue("isSeeTarget", true);
    board.isSeeTarget = false;
    EXPECT_TRUE(board.GetBoolValue("isSeeTarget"));
    EXPECT_FALSE(board.isSeeTarget);

    GameObject* agent = Make("Agent");
    board.owner = &agent->transform();
    // The owner was assigned after setup, so the entry keeps the null it was given then.
    EXPECT_EQ(board.GetTransformValue("owner"), nullptr);
}

// No setup is needed before writing: the setter creates the entry, and only under the type
// written.
TEST_F(BlackboardTest, WritingANewNameAddsTheKey) {
    Blackboard board;
    board.SetIntValue("ammo", 12);
    EXPECT_EQ(board.GetIntValue("ammo"), 12);
    EXPECT_THROW((void)board.GetStringValue("ammo"), MissingKeyError);
}

TEST_F(BlackboardTest, ACloneCopiesTheSavedFieldsButNoEntries) {
    ZooBlackboard asset;
    asset.count = 42;
    asset.SetupBlackboard();
    asset.SetStringValue("extra", "x");
    GameObject* agent = Make("Agent");
    // Set after setup, so only the field holds the agent; finding it in the clone shows that Clone
    // reads fields, not entries.
    asset.owner = &agent->transform();
    auto clone = asset.Clone();
    auto* zoo = dynamic_cast<ZooBlackboard*>(clone.get());
    ASSERT_NE(zoo, nullptr);
    EXPECT_EQ(zoo->count, 42);
    EXPECT_EQ(zoo->owner.Get(), &agent->transform());
    EXPECT_TRUE(zoo->intVariables.empty());
    EXPECT_TRUE(zoo->stringVariables.empty());
}

TEST_F(BlackboardTest, ObjectValuesAreCheckedForTheirKind) {
    Blackboard board;
    GameObject* thing = Make("Thing");
    board.SetObjectValue("thing", thing);
    // A stored null can be read as any object type, whereas a live object of another type throws
    // and an absent name is a missing key.
    board.SetObjectValue("nothing", nullptr);
    EXPECT_EQ(board.GetObjectValue<GameObject>("thing"), thing);
    EXPECT_EQ(board.GetObjectValue<Transform>("nothing"), nullptr);
    EXPECT_THROW((void)board.GetObjectValue<Transform>("thing"), InvalidCastError);
    EXPECT_THROW((void)board.GetObjectValue<GameObject>("absent"), MissingKeyError);
    world.DestroyImmediate(thing);
    // The entry outlives the destroyed object and reads as null instead of throwing.
    EXPECT_EQ(board.GetObjectValue<GameObject>("thing"), nullptr);
}

// The selector holds just a key name until a blackboard is assigned; after that a write through it
// lands on the board and creates the key if needed.
TEST_F(BlackboardTest, AnUnboundKeySelectorFailsAndABoundOneForwards) {
    BlackboardKeySelector selector{"alert"};
    EXPECT_THROW((void)selector.GetBoolValue(), MissingReferenceError);
    EXPECT_THROW(selector.SetBoolValue(true), MissingReferenceError);
    Blackboard board;
    selector.blackboard = &board;
    selector.SetBoolValue(true);
    EXPECT_TRUE(board.GetBoolValue("alert"));
}

}  // namespace
}  // namespace sky::test
