/*
 * Checks event bindings written in JSON: how they load into an event field, what they call when
 * the event is invoked, and which ones are refused. Build wraps a test's event text in a small
 * tree with two objects, Button and Panel, where Panel's FieldZoo holds the events. A test then
 * invokes an event, or calls an operation by name across a World, and compares the calls that
 * Probe wrote to its log. The log is reached through a static function and shared by the tests, so
 * SetUp empties it before each one.
 */
#include "platform/data/inspector_event.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"
#include "platform/scene/world.h"

namespace sky::test {
namespace {

// Writes to the same log as Probe, so one list shows the order between bindings and listeners
// added in code.
void LogListener() {
    Probe::Log().push_back("listener");
}

class InspectorEventTest : public DataTest {
protected:
    void SetUp() override { Probe::Log().clear(); }

    // The text is spliced in after FieldZoo's "type", so the caller passes keys and values without
    // outer braces. Panel is child 1 and FieldZoo its component 1, which is why the load errors
    // below start at /children/1/components/1. The caller owns the tree, and pointers found in it
    // are valid only while it lives.
    std::unique_ptr<GameObject> Build(const std::string& events) {
        return assets.BuildFromText(R"({"name": "Root", "children": [
            {"name": "Button", "components": [{"type": "Probe"}]},
            {"name": "Panel", "components": [{"type": "Probe"}, {"type": "FieldZoo", )" +
                                        events + "}]}]}",
                                    "ui.json");
    }
};

TEST_F(InspectorEventTest, BindingsRunInOrderThenRuntimeListeners) {
    // The first target names just the object, and the component comes from the "Probe." before the
    // method name. The second names the component itself.
    auto tree = Build(R"("onClick": [
        {"target": {"ref": "Panel"}, "method": "Probe.Hit"},
        {"target": {"ref": "Button", "component": "Probe"}, "method": "Probe.Say", "arg": "go"}])");
    auto* zoo = tree->Find("Panel")->GetComponent<FieldZoo>();
    zoo->onClick.AddListener(Callback<>::Of<&LogListener>());
    zoo->onClick.Invoke();
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Hit Panel", "Say go", "listener"}));
}

TEST_F(InspectorEventTest, ABindingPassesItsConstantOrTheEventsArgument) {
    // Probe.Count is bound without a target and still runs, while Probe.Hit is refused without one
    // in the load cases below. On onDetected the first binding has no "arg" and receives the
    // Button passed to Invoke; the second has a constant, Panel, which replaces it.
    auto tree = Build(R"("onClick": [
            {"target": {"ref": "Panel"}, "method": "Probe.TakeTransform",
             "arg": {"ref": "Button"}},
            {"method": "Probe.Count", "arg": 3}],
        "onDetected": [
            {"target": {"ref": "Panel"}, "method": "Probe.Take"},
            {"target": {"ref": "Panel"}, "method": "Probe.Take", "arg": {"ref": "Panel"}}])");
    auto* zoo = tree->Find("Panel")->GetComponent<FieldZoo>();
    zoo->onClick.Invoke();
    zoo->onDetected.Invoke(tree->Find("Button"));
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"TakeTransform Button", "Count 3",
                                                      "Take Button", "Take Panel"}));
}

TEST_F(InspectorEventTest, AnEventOfSeveralValuesPassesThemAllToTheOverloadTakingThemAll) {
    // Without an "arg" the first binding forwards both values, "hi" and 3, to the Say that takes
    // two, giving "Say hi x3". The second has one constant, so the Say that takes one string runs
    // and neither event value reaches it.
    auto tree = Build(R"("onSaid": [
        {"target": {"ref": "Panel"}, "method": "Probe.Say"},
        {"target": {"ref": "Panel"}, "method": "Probe.Say", "arg": "own"}])");
    auto* zoo = tree->Find("Panel")->GetComponent<FieldZoo>();
    zoo->onSaid.Invoke("hi", 3);
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Say hi x3", "Say own"}));
}

TEST_F(InspectorEventTest, ABindingToADestroyedTargetIsSkipped) {
    auto tree = Build(R"("onClick": [{"target": {"ref": "Button"}, "method": "Probe.Hit"},
                                     {"target": {"ref": "Panel"}, "method": "Probe.Hit"}])");
    auto* zoo = tree->Find("Panel")->GetComponent<FieldZoo>();
    // A second tree supplies a target that can be destroyed while the event's own tree stays
    // alive.
    auto other = Build(R"("onClick": [])");
    // Only binding 0 is pointed at the other tree. After the reset its target is gone, and Invoke
    // has to notice that and still go on to binding 1.
    zoo->onClick.bindings()[0].target = other->Find("Button")->GetComponent<Probe>();
    other.reset();
    zoo->onClick.Invoke();
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Hit Panel"}));
}

TEST_F(InspectorEventTest, ScriptInvokeLinesUseTheSameOperations) {
    World world;
    GameObject* asleep = world.CreateGameObject("Asleep");
    asleep->AddComponent<Probe>();
    // The inactive object has a Probe too, so a call that reached it would add a "Hit Asleep"
    // line.
    asleep->SetActive(false);
    world.CreateGameObject("Awake")->AddComponent<Probe>();
    InvokeByName(world, "Probe.Hit", {});
    InvokeByName(world, "Probe.Say", {OpArg{"hi"}});
    InvokeByName(world, "Probe.Count", {OpArg{5}});
    // The number of arguments picks the overload: one gives "Say hi", two give "Say hi x3".
    InvokeByName(world, "Probe.Say", {OpArg{"hi"}, OpArg{3}});
    EXPECT_EQ(Probe::Log(),
              (std::vector<std::string>{"Hit Awake", "Say hi", "Count 5", "Say hi x3"}));
    // An unknown operation and a known one called with a wrong number of arguments throw different
    // types.
    EXPECT_THROW(InvokeByName(world, "Probe.Jump", {}), MissingKeyError);
    EXPECT_THROW(InvokeByName(world, "Probe.Say", {}), OutOfRangeError)
        << "no overload takes no argument: the first one reports the count";
}

TEST_F(InspectorEventTest, AnEnumerationArgumentIsOneOfItsNamedValues) {
    // The world stays empty, so Feel runs without any object to call it on.
    World world;
    InvokeByName(world, "Probe.Feel", {OpArg{"Sad"}});
    InvokeByName(world, "Probe.Feel", {OpArg{1}});
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Feel 2", "Feel 1"}));
    // The named values are 0 to 2, so 3 and -1 lie just outside each end and 99 far outside.
    for (const nlohmann::json& bad : {nlohmann::json(3), nlohmann::json(-1), nlohmann::json(99)}) {
        EXPECT_THROW(InvokeByName(world, "Probe.Feel", {OpArg{bad}}), InvalidCastError) << bad;
    }
    EXPECT_EQ(Probe::Log().size(), 2u) << "a refused argument calls nothing";
}

// The text given to Build, and the error expected right after "ui.json: ".
struct BindingCase {
    const char* events;
    const char* message;
};

TEST_F(InspectorEventTest, BadBindingsAreRefusedWhenTheyLoad) {
    // The path in a message stops at the binding when a key is missing or the event's values do
    // not suit the method, and goes on to the key when its value is wrong. The case with "Root"
    // fails because a reference is a path from below the root, so the root's own name finds
    // nothing.
    const BindingCase cases[] = {
        {R"("onClick": [{"method": "Probe.Hit"}])",
         "/children/1/components/1/onClick/0: missing required reference \"target\""},
        {R"("onClick": [{"target": {"ref": "Panel"}}])",
         "/children/1/components/1/onClick/0: missing \"method\""},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Probe.Jump"}])",
         "/children/1/components/1/onClick/0/method: unknown operation \"Probe.Jump\""},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Prob.Hit"}])",
         "/children/1/components/1/onClick/0/method: unknown component type \"Prob\""},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Probe.Say", "arg": 4}])",
         "/children/1/components/1/onClick/0/arg: expected a string"},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Probe.Hit", "arg": 4}])",
         "/children/1/components/1/onClick/0/arg: Probe.Hit takes no argument"},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Probe.Say"}])",
         "/children/1/components/1/onClick/0: Probe.Say needs an argument and the event passes "
         "none"},
        {R"("onDetected": [{"target": {"ref": "Panel"}, "method": "Probe.Say"}])",
         "/children/1/components/1/onDetected/0: Probe.Say takes a value and the event passes an "
         "object"},
        {R"("onClick": [{"target": {"ref": "Root"}, "method": "Probe.Hit"}])",
         "/children/1/components/1/onClick/0/target: no object at \"Root\""},
        {R"("onClick": [{"target": {"ref": ""}, "method": "Probe.Hit"}])",
         "/children/1/components/1/onClick/0/target: \"\" has no Probe"},
        {R"("onClick": [{"method": "Probe.Count", "arg": 1.5}])",
         "/children/1/components/1/onClick/0/arg: expected a whole number"},
        {R"("onClick": [{"method": "Probe.Feel", "arg": 99}])",
         "/children/1/components/1/onClick/0/arg: enumeration value 99 is none of Calm (0), Angry "
         "(1), Sad (2)"},
        {R"("onCounted": [{"target": {"ref": "Panel"}, "method": "Probe.Say"}])",
         "/children/1/components/1/onCounted/0/method: Probe.Say takes 2 arguments that the "
         "event's 2 arguments do not fit"},
        {R"("onClick": [{"target": {"ref": "Panel"}, "method": "Probe.Hit", "when": 1}])",
         "/children/1/components/1/onClick/0/when: unknown key \"when\" of an event binding"},
    };
    for (const BindingCase& c : cases) {
        // Stays empty when the binding loads without an error, and the search below then fails the
        // case.
        std::string message;
        try {
            Build(c.events);
        } catch (const DataError& error) {
            message = error.what();
        }
        // Searches for the text instead of comparing the whole message, so words after it do not
        // fail the case.
        EXPECT_NE(message.find(std::string("ui.json: ") + c.message), std::string::npos)
            << c.events << "\n-> " << message;
    }
}

}  // namespace
}  // namespace sky::test
