// The one registry: categories from the C++ type, what a declaration records for a schema
// (kinds, defaults, enumeration names, marks, argument kinds and ranges), and registration
// that runs once however often it is called.
#include <gtest/gtest.h>

#include "ai/blackboard/blackboard_kind.h"
#include "ai/tree/node_kind.h"
#include "app/register_all_types.h"
#include "data_test_types.h"
#include "game/reward_type.h"
#include "platform/core/errors.h"
#include "platform/data/type_registry.h"

namespace sky::test {
namespace {

// Types that only these tests declare, each in a registry of its own.
class Mover : public Behaviour {
public:
    // Takes a float, an int and an enumeration, so parameters 0, 1 and 2 of the recorded operation
    // each have a different kind.
    void Move(float speed, int steps, Mood mood) {
        lastSpeed = speed;
        lastSteps = steps;
        lastMood = mood;
    }
    // The initial value is what Defaults() reports for this field. 1.5 is exact in binary, so the
    // float and the JSON number compare equal.
    float speed = 1.5f;
    Ref<GameObject> target;
    // The three last... members are never declared to a registry. Defaults() is compared as a
    // whole, so they must not turn up in it.
    float lastSpeed = 0.0f;
    int lastSteps = 0;
    Mood lastMood = Mood::Calm;
};

// Declared without a base class, which files it under TypeCategory::Record. The initialisers are
// the defaults that the schema test expects.
struct Stop {
    std::string label = "stop";
    int wait = 3;
};

// A type distinct from Mover, used to claim a name that Mover already holds in the same category.
class Other : public Behaviour {};

enum class Lane { Left = 0, Right = 1 };
// The registry copies names and numbers in the order of this table; the test expects Left as 0 and
// then Right as 1.
constexpr EnumName<Lane> kLaneNames[] = {{"Left", Lane::Left}, {"Right", Lane::Right}};
enum class Channel { First = 0 };

// Turns the outcome of CheckArgument into text: the message of an InvalidCastError, or an empty
// string if nothing was thrown. An exception of another type is not caught here and reaches the
// calling test.
std::string ArgumentError(const ParamInfo& param, const nlohmann::json& value) {
    ArgReadContext context;
    try {
        CheckArgument(param, value, context);
    } catch (const InvalidCastError& error) {
        return error.what();
    }
    return "";
}

TEST(TypeRegistry, OneDeclarationShapeForEveryCategory) {
    const TypeRegistry& registry = TypeRegistry::Get();
    struct Case {
        const char* name;
        TypeCategory category;
    };
    const Case cases[] = {
        {"LevelLoader", TypeCategory::Component}, {"TutorialInfo", TypeCategory::Record},
        {"BehaviorWaitNode", TypeCategory::Node}, {"PawnBlackboard", TypeCategory::Blackboard},
        {"RewardType", TypeCategory::Enum},       {"Blackboard", TypeCategory::Blackboard},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = registry.Find(c.name, c.category);
        // A fatal check, because the next line reads through the pointer.
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->category, c.category) << c.name;
    }
    // Names are looked up within their category: a component lookup finds no node kind.
    EXPECT_EQ(registry.Find("BehaviorWaitNode"), nullptr);
    // Bases are compared by address, so a derived kind has to link to the very entry that a lookup
    // by name returns, not to an equal copy.
    EXPECT_EQ(FindNodeKind("BehaviorWaitNode")->base(), FindNodeKind("BehaviorActionNode"));
    EXPECT_TRUE(FindNodeKind("BehaviorActionNode")->IsAbstract());
    EXPECT_EQ(FindBlackboardKind("PawnBlackboard")->base(), FindBlackboardKind("Blackboard"));
}

TEST(TypeRegistry, RegisteringAgainAddsNothing) {
    TypeRegistry& registry = TypeRegistry::Get();
    // The count stays equal only if the types were registered before this test began, so the call
    // below has to be a repeated one.
    const std::size_t count = registry.types().size();
    app::RegisterAllTypes(registry);
    EXPECT_EQ(registry.types().size(), count);
    // The false answer shows that the folder counts as begun already.
    EXPECT_FALSE(registry.BeginFolder("flow"));
}

TEST(TypeRegistry, EnumerationNamesComeFromTheirOneTable) {
    const TypeInfo* rewards = TypeRegistry::Get().Find("RewardType", TypeCategory::Enum);
    ASSERT_NE(rewards, nullptr);
    // Fatal on a mismatch, since the loop uses one index for both the recorded values and the
    // table.
    ASSERT_EQ(rewards->enumValues.size(), std::size(kRewardTypeNames));
    for (std::size_t i = 0; i < rewards->enumValues.size(); ++i) {
        EXPECT_EQ(rewards->enumValues[i].first, kRewardTypeNames[i].name);
        EXPECT_EQ(rewards->enumValues[i].second, static_cast<long long>(kRewardTypeNames[i].value));
        EXPECT_EQ(RewardTypeName(kRewardTypeNames[i].value), kRewardTypeNames[i].name);
    }
    // 7 has no entry in the table; the lookup then answers with a fallback text instead of
    // failing.
    EXPECT_EQ(RewardTypeName(static_cast<RewardType>(7)), "Unknown");
}

TEST(TypeRegistry, DeclarationsRecordWhatASchemaNeeds) {
    // A registry of its own keeps these names out of the shared one and lets other tests declare
    // the same types again.
    TypeRegistry registry;
    registry.Enum<Lane>("Lane", kLaneNames);
    registry.Declare<Stop>("Stop").Field("label", &Stop::label).Field("wait", &Stop::wait).Min(1);
    // Each mark applies to the field or operation declared just before it: NotNegative to speed,
    // NonNull to target, both ArgRange calls to Move. Reordering the chain would move a mark to
    // another member. ArgRange counts parameters from 0, and nullopt leaves that end of the range
    // open.
    registry.Declare<Mover, Behaviour>("Mover")
        .Field("speed", &Mover::speed)
        .NotNegative()
        .Field("target", &Mover::target)
        .NonNull()
        .Op("Move", &Mover::Move)
        .ArgRange(0, 0.0, 10.0)
        .ArgRange(1, std::nullopt, 5.0);

    const TypeInfo* mover = registry.Find("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->FindField("speed")->kind(), FieldKind::Float);
    // NotNegative is recorded as a minimum of 0, in the same place where Min(1) puts its 1.
    EXPECT_EQ(mover->FindField("speed")->min(), 0.0);
    EXPECT_FALSE(mover->FindField("speed")->nonNull());
    EXPECT_EQ(mover->FindField("target")->kind(), FieldKind::Reference);
    EXPECT_TRUE(mover->FindField("target")->nonNull());
    // Only declared fields appear, and a reference that points at nothing becomes a JSON null.
    EXPECT_EQ(mover->Defaults(), (nlohmann::json{{"speed", 1.5}, {"target", nullptr}}));

    const TypeInfo* stop = registry.Find("Stop", TypeCategory::Record);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->Defaults(), (nlohmann::json{{"label", "stop"}, {"wait", 3}}));
    EXPECT_EQ(stop->FindField("wait")->min(), 1.0);

    // A list tells the kind of its elements, and an enumeration's list its enumeration.
    const TypeInfo* zoo = TypeOf<FieldZoo>();
    EXPECT_EQ(zoo->FindField("moods")->kind(), FieldKind::List);
    EXPECT_EQ(zoo->FindField("moods")->elementKind(), FieldKind::Enum);
    // Both fields must share one enumeration entry, since the pointers themselves are compared.
    EXPECT_EQ(zoo->FindField("moods")->valueInfo(), zoo->FindField("mood")->valueInfo());
    EXPECT_EQ(zoo->FindField("mood")->valueInfo()->name, "Mood");
    EXPECT_EQ(zoo->FindField("pages")->elementKind(), FieldKind::Record);
    EXPECT_EQ(zoo->FindField("probe")->valueInfo(), TypeOf<Probe>());
    EXPECT_EQ(zoo->FindField("count")->elementKind(), FieldKind::Int);

    const TypeInfo* lane = registry.Find("Lane", TypeCategory::Enum);
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->enumValues,
              (std::vector<std::pair<std::string, long long>>{{"Left", 0}, {"Right", 1}}));

    const OpInfo* move = mover->FindOp("Move");
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->params.size(), 3u);
    EXPECT_EQ(move->params[0].kind, FieldKind::Float);
    EXPECT_EQ(move->params[1].kind, FieldKind::Int);
    EXPECT_EQ(move->params[2].kind, FieldKind::Enum);
    // The open lower end stays empty rather than becoming a very small number.
    EXPECT_EQ(move->params[1].min, std::nullopt);
    EXPECT_EQ(move->params[1].max, 5.0);
}

TEST(TypeRegistry, ArgumentsAreCheckedAgainstTheirKindAndRange) {
    TypeRegistry registry;
    registry.Declare<Mover, Behaviour>("Mover")
        .Op("Move", &Mover::Move)
        .ArgRange(0, 0.0, 10.0)
        .ArgRange(1, std::nullopt, 5.0);
    // The reference points into the registry, which therefore has to outlive every use of it
    // below.
    const OpInfo& move = *registry.Find("Mover")->FindOp("Move");
    struct Case {
        std::size_t param;
        nlohmann::json value;
        const char* error;  // "" when the value is taken
    };
    // Both ends of a range are included: 0.0 and 10 pass, 10.5 and -1 do not. A whole number is
    // accepted for a float parameter. With no lower end, -1000 passes for parameter 1, and its
    // message prints that end as -inf. An enumeration is taken by name or by number, but only if
    // the number belongs to one of its values.
    const Case cases[] = {
        {0, 0.0, ""},
        {0, 10, ""},
        {0, 10.5, "argument 10.5 is outside 0.0 to 10.0"},
        {0, -1, "argument -1 is outside 0.0 to 10.0"},
        {0, "fast", "expected a number"},
        {1, -1000, ""},
        {1, 6, "argument 6 is outside -inf to 5.0"},
        {2, "Sad", ""},
        {2, 1, ""},
        {2, 9, "enumeration value 9 is none of Calm (0), Angry (1), Sad (2)"},
    };
    for (const Case& c : cases) {
        const std::string error = ArgumentError(move.params[c.param], c.value);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.value;
        } else {
            // Searches for the expected text within the message, so the message may say more
            // around it.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.value << " -> " << error;
        }
    }
}

TEST(TypeRegistry, ADeclarationThatCannotHoldIsRefused) {
    TypeRegistry registry;
    registry.OpenEnum<Channel>("Channel");
    EXPECT_THROW(registry.OpenEnum<Channel>("Channel"), DuplicateKeyError);
    // Keeps the unfinished declaration, so that the calls below act on the same type as it gains
    // its first field.
    auto mover = registry.Declare<Mover, Behaviour>("Mover");
    EXPECT_THROW(mover.NotNegative(), OutOfRangeError);  // no field before the mark
    mover.Field("speed", &Mover::speed);
    EXPECT_THROW(mover.NonNull(), InvalidCastError);             // a number is never null
    EXPECT_THROW(mover.ArgRange(0, 0.0, 1.0), OutOfRangeError);  // no operation yet
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_THROW((registry.Declare<Other, Behaviour>("Mover")), DuplicateKeyError);
    // Names are kept apart by category: a record may share a component's name.
    EXPECT_NO_THROW(registry.Declare<Stop>("Mover"));
}

}  // namespace
}  // namespace sky::test
