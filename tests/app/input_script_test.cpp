/*
 * Parses scripts of one JSON event a line, applies them frame by frame to a small World, and
 * checks the pointer, the called component, the log and the trace. Invoke events are aimed at a
 * component declared here as TestReceiver; it must be registered before a script that names it is
 * parsed, because names and arguments are checked at that point. The tests play the part of the
 * frame loop themselves: they begin a pointer frame, apply the script, and step the world where a
 * UI click has to be handled. Pointer state and the static call counter outlive a test, so tests
 * that read them reset them first.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/data/type_registry.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sky::app {
namespace {

// Its operations cover the cases an invoke event can meet: several arguments, an object argument,
// a call without an instance, and one that throws. Hit adds to the total, so an event applied
// twice would show as 10 instead of 5.
class Receiver : public Behaviour {
public:
    void Hit(int amount, bool critical) {
        total += amount;
        lastCritical = critical;
    }
    static void Count() { ++staticCalls; }
    void Aim(GameObject* target) { aimed = target; }
    void Fail() { throw OutOfRangeError("fail"); }
    int total = 0;
    bool lastCritical = false;
    GameObject* aimed = nullptr;
    static inline int staticCalls = 0;
};
}  // namespace

// Stands outside the unnamed namespace so that code in another source file can call it, while
// Receiver itself stays private to this one. Nothing is declared when BeginFolder returns false.
void RegisterInputScriptTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/app/input_script_test")) {
        return;
    }
    registry.Declare<Receiver, Behaviour>("TestReceiver")
        .Op("Hit", &Receiver::Hit)
        .Op("Aim", &Receiver::Aim)
        .Op("Fail", &Receiver::Fail)
        .StaticOp("Count", &Receiver::Count);
}

namespace {

TEST(InputScripts, PointerAndInvokeEventsApplyOnTheirFrames) {
    World world;
    auto* receiver = world.CreateGameObject("r")->AddComponent<Receiver>();
    Receiver::staticCalls = 0;
    // The frame 2 line comes before the frame 1 lines, and an empty line sits between them: events
    // are applied by their frame number, not by their place in the file.
    InputScript script = InputScript::Parse(
        "{\"frame\": 2, \"pointer\": \"up\"}\n"
        "\n"
        "{\"frame\": 1, \"pointer\": \"down\", \"x\": 100, \"y\": 900}\n"
        "{\"frame\": 1, \"invoke\": \"TestReceiver.Hit\", \"args\": [5, true]}\n"
        "{\"frame\": 2, \"invoke\": \"TestReceiver.Count\"}\n"
        "{\"frame\": 2, \"invoke\": \"TestReceiver.Aim\", \"arg\": null}\n",
        "script.jsonl");
    // The highest frame of any line, here 2, although the last line to raise it is also the first
    // in the file.
    EXPECT_EQ(script.lastFrame(), 2);
    Pointer::Reset();
    script.Apply(0, world);
    EXPECT_FALSE(Pointer::GetButton());
    Pointer::BeginFrame();
    script.Apply(1, world);
    EXPECT_TRUE(Pointer::GetButtonDown());
    // The script counts y from the top and the pointer from the bottom: 960 - 900 = 60.
    EXPECT_EQ(Pointer::position(), (Vector2{100, 60}));  // y up on a 960-pixel screen
    EXPECT_EQ(receiver->total, 5);
    EXPECT_TRUE(receiver->lastCritical);
    Pointer::BeginFrame();
    script.Apply(2, world);
    EXPECT_TRUE(Pointer::GetButtonUp());
    EXPECT_FALSE(Pointer::GetButton());
    EXPECT_EQ(Receiver::staticCalls, 1);
    EXPECT_EQ(script.failedEvents(), 0);
}

TEST(InputScripts, LinesThatCannotWorkAreRefusedNamingTheFileAndLine) {
    // The enclosing object counts as the first level, so the 128th bracket is level 129 and breaks
    // the limit. The first bracket is at column 54, which puts that one at 54 + 127 = 181, the
    // column in the expected message.
    const std::string deep = std::string(129, '[') + std::string(129, ']');
    // The line is a std::string because one case holds a NUL byte, where a plain C string would
    // end. That case gives its length: 29 characters, the NUL at column 30, and 10 more make 40.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"frame\": 1, \"pointer\": \"drag\", \"x\": 1, \"y\": 1}", "\"pointer\" must be"},
        {"{\"frame\": 1, \"pointer\": \"down\"}", "\"x\" must be a number"},
        {"{\"pointer\": \"up\"}", "\"frame\" must be a whole number"},
        {"{\"frame\": 1, \"invoke\": \"NoDot\"}", "\"invoke\" must name an operation"},
        {"{\"frame\": 1, \"jump\": true}", "unknown key \"jump\""},
        {"{\"frame\": 1", "not valid JSON"},
        {"{\"frame\": 1, \"pointer\": \"up\", \"frame\": 9}",
         "the key at /frame appears more than once"},
        {"{\"frame\": 1, \"tap\": \"\"}", "\"tap\" must name a UI element"},
        // Names and arguments are checked against the registry.
        {"{\"frame\": 1, \"invoke\": \"Nope.Hit\"}", "unknown component type \"Nope\""},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Miss\"}",
         "unknown operation \"TestReceiver.Miss\""},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Hit\", \"arg\": 5}",
         "TestReceiver.Hit takes 2 arguments, not 1"},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Count\", \"args\": [1]}",
         "TestReceiver.Count takes no argument, not 1"},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Hit\", \"args\": [5, \"yes\"]}",
         "TestReceiver.Hit argument 2: expected true or false"},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Hit\", \"args\": [1e300, true]}",
         "TestReceiver.Hit argument 1: expected a whole number"},
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Aim\", \"arg\": \"Canvas\"}",
         "TestReceiver.Aim argument 1: takes an object; an input script can pass only null"},
        // Coordinates that would become infinite or meaningless.
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e300, \"y\": 1}", "\"x\" is out of range"},
        {"{\"frame\": 1, \"pointer\": \"move\", \"x\": 1, \"y\": -1e39}", "\"y\" is out of range"},
        // Text that the JSON reader would crash on or cut short.
        {"{\"frame\": 1, \"invoke\": \"TestReceiver.Count\", \"args\": " + deep + "}",
         "values nested more than 128 deep (at column 181)"},
        {std::string("{\"frame\": 1, \"pointer\": \"up\"}\0{\"tap\": 1}", 40),
         "a NUL byte at column 30"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            InputScript::Parse("{\"frame\": 0, \"pointer\": \"up\"}\n" + line, "in.jsonl");
            ADD_FAILURE() << "no error";
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("in.jsonl: line 2: ", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// A level copy whose canvas holds the Play button at (100, 200) screen pixels (y up).
TEST(InputScripts, ATapPressesOverTheNamedElementAndReleasesOnTheNextFrame) {
    World world;
    GameObject* level = world.CreateGameObject("Level(Clone)");
    GameObject* canvas = world.CreateGameObject("Canvas", &level->transform());
    canvas->AddComponent<Canvas>();
    GameObject* start = world.CreateGameObject("StartUI", &canvas->transform());
    start->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
    GameObject* play = world.CreateGameObject("PlayButton", &start->transform());
    auto* rect = play->AddComponent<RectTransform>();
    // Both anchors at (0, 0) pin the button to the lower left corner of its parent. The 1920-unit
    // layout is drawn on 960 pixels, a scale of 0.5, so (200, 400) becomes (100, 200) on the
    // screen.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {200, 400};
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->onClick.AddListener(Callback<>([&] { ++clicks; }));

    // The same button is named first from the canvas and then from the level's root object; both
    // forms must find it.
    InputScript script = InputScript::Parse(
        "{\"frame\": 1, \"tap\": \"Canvas/StartUI/PlayButton\"}\n"
        "{\"frame\": 3, \"tap\": \"Level(Clone)/Canvas/StartUI/PlayButton\"}\n"
        "{\"frame\": 5, \"tap\": \"Canvas/StartUI/Missing\"}\n",
        "taps.jsonl");
    std::string logged;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { logged += line; });
    Pointer::Reset();
    struct Seen {
        bool down;
        bool up;
        int clicks;
    };
    // Indexed by frame. Taps on frames 1 and 3 press there and release on 2 and 4, and the click
    // counts on the release. Frame 5 names a missing element, so nothing is pressed.
    const Seen expected[] = {{false, false, 0}, {true, false, 0}, {false, true, 1},
                             {true, false, 1},  {false, true, 2}, {false, false, 2}};
    for (long frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        Pointer::BeginFrame();
        // Apply comes after BeginFrame and before Step, so that the world handles the press or
        // release in the frame the script gives it.
        script.Apply(frame, world);
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Pointer::GetButtonDown(), expected[frame].down);
        EXPECT_EQ(Pointer::GetButtonUp(), expected[frame].up);
        EXPECT_EQ(clicks, expected[frame].clicks);
        if (frame == 1) {
            EXPECT_EQ(Pointer::position(), (Vector2{100, 200}));
        }
    }
    // The sink joins messages without a separator, so this equality also shows that nothing else
    // was logged.
    EXPECT_EQ(logged, "taps.jsonl:3: tap Canvas/StartUI/Missing: the UI element does not exist");
    EXPECT_EQ(script.failedEvents(), 1);
    EXPECT_EQ(script.events()[0].ToJson().dump(),
              "{\"frame\":1,\"tap\":\"Canvas/StartUI/PlayButton\"}");
    Pointer::Reset();
}

TEST(InputScripts, EventsThatCannotBeAppliedAreReportedWithTheirLineAndCounted) {
    World world;
    GameObject* hidden = world.CreateGameObject("hidden");
    auto* receiver = hidden->AddComponent<Receiver>();
    // With its only receiver inactive, Hit finds no target, while the static Count needs none and
    // still runs.
    hidden->SetActive(false);
    InputScript script = InputScript::Parse(
        "{\"frame\": 0, \"invoke\": \"TestReceiver.Count\"}\n"
        "{\"frame\": 0, \"invoke\": \"TestReceiver.Hit\", \"args\": [1, false]}\n"
        "{\"frame\": 1, \"tap\": \"Canvas/Nope\"}\n"
        "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1}\n"
        "{\"frame\": 2, \"invoke\": \"TestReceiver.Fail\"}\n",
        "s.jsonl");
    std::vector<std::string> logged;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    std::vector<nlohmann::json> traced;
    ScopedTraceSink trace([&](const nlohmann::json& line) { traced.push_back(line); });
    Pointer::Reset();
    Receiver::staticCalls = 0;
    script.Apply(0, world);
    script.Apply(1, world);
    // Fail needs an active receiver to be called at all, so the object is switched on before frame
    // 2.
    hidden->SetActive(true);
    script.Apply(2, world);

    EXPECT_EQ(Receiver::staticCalls, 1);
    // The missed Hit is not kept for later: the total stays 0 even though the object became
    // active.
    EXPECT_EQ(receiver->total, 0);
    EXPECT_TRUE(Pointer::GetButton());
    // An operation that fails inside is reported like a failing hook, then counted with its
    // line as an event that could not be applied.
    EXPECT_EQ(script.failedEvents(), 3);
    EXPECT_EQ(script.firstFailedLine(), 2);
    // Three failed events give four messages, because the failing operation logs its own error and
    // then the line of the script that called it.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0], "s.jsonl:2: invoke TestReceiver.Hit: no active TestReceiver");
    EXPECT_EQ(logged[1], "s.jsonl:3: tap Canvas/Nope: the UI element does not exist");
    EXPECT_NE(logged[2].find("(in invoke TestReceiver.Fail)"), std::string::npos) << logged[2];
    EXPECT_EQ(logged[3],
              "s.jsonl:5: invoke TestReceiver.Fail: the operation failed (its error is reported "
              "above)");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[0]["ev"], "error");
    EXPECT_EQ(traced[0]["message"], logged[0]);
    Pointer::Reset();
}

}  // namespace
}  // namespace sky::app
