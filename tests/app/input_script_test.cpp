#include "app/input_script.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/type_registry.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

class Receiver : public Behaviour {
public:
    void Hit(int amount, bool critical) {
        total += amount;
        lastCritical = critical;
    }
    static void Count() { ++staticCalls; }
    int total = 0;
    bool lastCritical = false;
    static inline int staticCalls = 0;
};
const auto kReceiver = DeclareType<Receiver, Behaviour>("TestReceiver")
                           .Op("Hit", &Receiver::Hit)
                           .StaticOp("Count", &Receiver::Count);

TEST(InputScripts, PointerAndInvokeEventsApplyOnTheirFrames) {
    World world;
    auto* receiver = world.CreateGameObject("r")->AddComponent<Receiver>();
    Receiver::staticCalls = 0;
    InputScript script = InputScript::Parse(
        "{\"frame\": 2, \"pointer\": \"up\"}\n"
        "\n"
        "{\"frame\": 1, \"pointer\": \"down\", \"x\": 100, \"y\": 900}\n"
        "{\"frame\": 1, \"invoke\": \"TestReceiver.Hit\", \"args\": [5, true]}\n"
        "{\"frame\": 2, \"invoke\": \"TestReceiver.Count\"}\n",
        "script.jsonl");
    EXPECT_EQ(script.lastFrame(), 2);
    Pointer::Reset();
    script.Apply(0, world);
    EXPECT_FALSE(Pointer::GetButton());
    Pointer::BeginFrame();
    script.Apply(1, world);
    EXPECT_TRUE(Pointer::GetButtonDown());
    EXPECT_EQ(Pointer::position(), (Vector2{100, 60}));  // y up on a 960-pixel screen
    EXPECT_EQ(receiver->total, 5);
    EXPECT_TRUE(receiver->lastCritical);
    Pointer::BeginFrame();
    script.Apply(2, world);
    EXPECT_TRUE(Pointer::GetButtonUp());
    EXPECT_FALSE(Pointer::GetButton());
    EXPECT_EQ(Receiver::staticCalls, 1);
}

TEST(InputScripts, BadLinesNameTheFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"frame\": 1, \"pointer\": \"drag\", \"x\": 1, \"y\": 1}", "\"pointer\" must be"},
        {"{\"frame\": 1, \"pointer\": \"down\"}", "\"x\" must be a number"},
        {"{\"pointer\": \"up\"}", "\"frame\" must be a whole number"},
        {"{\"frame\": 1, \"invoke\": \"NoDot\"}", "\"invoke\" must name an operation"},
        {"{\"frame\": 1, \"jump\": true}", "unknown key \"jump\""},
        {"{\"frame\": 1", "not valid JSON"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            InputScript::Parse(std::string("{\"frame\": 0, \"pointer\": \"up\"}\n") + line, "in.jsonl");
            ADD_FAILURE() << "no error";
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("in.jsonl: line 2: ", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace sky::app
