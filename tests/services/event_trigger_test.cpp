/*
 * Tests a component that passes trigger and collision reports on to listeners, with an optional
 * tag filter on entries and solid contacts. The first fixture adds listeners in code and compares
 * the log they write. The second builds a level from JSON, where events are bound to operations by
 * name, and checks which argument reaches the operation or which message refuses the binding.
 * Those bindings depend on the receiver type being registered before a level is built.
 */
#include "services/event_trigger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/data/assets.h"
#include "platform/data/type_registry.h"
#include "platform/physics/physics_fixture.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

// Each listener writes into the one log of the fixture, so the order of the lines shows the order
// of the reports.
class EventTriggerTest : public PhysicsTest {
protected:
    // Writes every event of the trigger into the log as "enter Visitor" and so on.
    EventTrigger& Listen(GameObject* object, bool tagControl, Log tags) {
        auto* trigger = object->AddComponent<EventTrigger>();
        trigger->tagControl = tagControl;
        trigger->tagList = std::move(tags);
        // Builds a listener for one kind of event. It keeps only the pointer to the word, which is
        // enough because the words are string literals and live as long as the program. It also
        // keeps the fixture's address, so the trigger must not report after the fixture is gone.
        const auto write = [this](const char* what) {
            return [this, what](Collider& other) {
                log.push_back(std::string(what) + " " + other.gameObject().name());
            };
        };
        trigger->onTriggerEnter.AddListener(write("enter"));
        trigger->onTriggerStay.AddListener(write("stay"));
        trigger->onTriggerExit.AddListener(write("exit"));
        trigger->onCollisionEnter.AddListener(
            [this](Collision& collision) { log.push_back("hit " + collision.gameObject->name()); });
        return *trigger;
    }
};

// One visitor and filter setting, with whether an entry or a solid contact should be reported.
// Both filter tests run through the same cases.
struct TagCase {
    const char* visitorTag;
    bool tagControl;
    bool entersCount;
};

// With the filter on, a listed tag passes and an unlisted one does not; with it off, the same
// unlisted tag passes.
const TagCase kTagCases[] = {
    {"Player", true, true},
    {"Enemy", true, false},
    {"Enemy", false, true},
};

TEST_F(EventTriggerTest, OnlyEntriesAreFilteredByTag) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(std::string(c.visitorTag) + (c.tagControl ? " filtered" : " unfiltered"));
        // A world for each case keeps the zone and visitor of one case from touching those of the
        // next. The log belongs to the fixture and is shared, so it has to be emptied by Take
        // between cases.
        World local;
        GameObject* zone = local.CreateGameObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = Vector3(4.0f);
        box->isTrigger = true;
        // The visitor's tag is second in the list, so a filter that looked at the first entry
        // alone would fail.
        Listen(zone, c.tagControl, {"Coin", "Player"});
        GameObject* visitor = local.CreateGameObject("Visitor");
        visitor->SetTag(c.visitorTag);
        visitor->AddComponent<Rigidbody>()->isKinematic = true;
        visitor->AddComponent<SphereCollider>()->radius = 0.25f;

        // Two steps with the visitor inside give one entry and one stay; the third, after the
        // move, gives the exit.
        local.Step(kStep);
        local.Step(kStep);
        // The box reaches 2 from the origin and the visitor's radius is 0.25, so x = 10 is well
        // outside.
        visitor->transform().SetPosition({10, 0, 0});
        local.Step(kStep);
        // A visitor whose entry was filtered out still reports its stay and exit, so listeners
        // cannot count on having seen an entry first.
        const Log expected = c.entersCount ? Log{"enter Visitor", "stay Visitor", "exit Visitor"}
                                           : Log{"stay Visitor", "exit Visitor"};
        EXPECT_EQ(Take(), expected);
    }
}

TEST_F(EventTriggerTest, ASolidContactIsFilteredLikeAnEntry) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(std::string(c.visitorTag) + (c.tagControl ? " filtered" : " unfiltered"));
        World local;
        GameObject* floor = local.CreateGameObject("Floor");
        floor->AddComponent<BoxCollider>()->size = Vector3(4.0f, 1.0f, 4.0f);
        Listen(floor, c.tagControl, {"Player"});
        GameObject* ball = local.CreateGameObject("Ball");
        ball->SetTag(c.visitorTag);
        // The floor's top is at 0.5 and the ball's lowest point at 0.6 - 0.25 = 0.35, so they
        // overlap from the start and no fall has to be simulated.
        ball->transform().SetPosition({0, 0.6f, 0});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = 0.25f;

        local.Step(kStep);
        local.Step(kStep);
        // Contact lasts through both steps, yet a single hit is expected, since the event marks
        // the beginning of a contact.
        EXPECT_EQ(Take(), c.entersCount ? Log{"hit Ball"} : Log{});
    }
}

// Operations of the kind the game wires to volumes and the rope: they take the report's own
// argument, by reference or by pointer.
class ReportTaker final : public Behaviour {
public:
    void OnAimStayTrigger(Collider& other) { Write("stay " + other.gameObject().name()); }
    void OnAimExitTrigger(Collider* other) { Write("exit " + other->gameObject().name()); }
    void OnRopeCollision(Collision& other) {
        // The comparison is a bool, which to_string writes as 1 or 0, so a report with contacts
        // ends in "1" however many there are.
        Write("rope " + other.gameObject->name() + " " + std::to_string(other.contactCount() > 0));
    }
    // Takes plain text, so it can be bound only with an explicit argument and never with the
    // report of an event.
    void Say(std::string text) { Write("say " + text); }

    // Lines in the order the operations were called, which the tests compare as a whole.
    std::vector<std::string> heard;

private:
    void Write(std::string line) { heard.push_back(std::move(line)); }
};
}  // namespace

// Stands outside the unnamed namespace so that code in other files can call it. When BeginFolder
// returns false nothing is declared.
void RegisterEventTriggerTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/services/event_trigger_test")) {
        return;
    }
    // The levels below refer to the type and its operations by these strings; a changed name here
    // must be changed in their JSON too.
    registry.Declare<ReportTaker, Behaviour>("TestReportTaker")
        .Op("OnAimStayTrigger", &ReportTaker::OnAimStayTrigger)
        .Op("OnAimExitTrigger", &ReportTaker::OnAimExitTrigger)
        .Op("OnRopeCollision", &ReportTaker::OnRopeCollision)
        .Op("Say", &ReportTaker::Say);
}

namespace {

class EventTriggerBindingTest : public PhysicsTest {
protected:
    // A level with a trigger volume at the origin and a floor at x = 20, each with an
    // EventTrigger whose events are given, and the receiver.
    std::unique_ptr<GameObject> Build(const std::string& zoneEvents,
                                      const std::string& floorEvents = "") {
        const std::string receiver = R"({"ref": "Player", "component": "TestReportTaker"})";
        std::string text = R"({"name": "Level", "children": [
            {"name": "Player", "components": [{"type": "TestReportTaker"}]},
            {"name": "Zone", "components": [
                {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
                {"type": "EventTrigger" )" +
                           zoneEvents + R"(}]},
            {"name": "Floor", "transform": {"position": [20, 0, 0]}, "components": [
                {"type": "BoxCollider", "size": [4, 1, 4]},
                {"type": "EventTrigger" )" +
                           floorEvents + "}]}]}";
        // Puts the receiver's reference in place of each marker, seven characters long. The search
        // starts over from the beginning every time, and it ends because the inserted text has
        // "Player" but no "$player".
        for (std::size_t at = text.find("$player"); at != std::string::npos;
             at = text.find("$player")) {
            text.replace(at, 7, receiver);
        }
        // The level comes from the text; the path is the name that load errors quote, which the
        // refusal test relies on.
        return assets.BuildFromText(text, "levels/rope.json");
    }
    // Returns the message of a refused level, or an empty string if it loads. Only DataError is
    // caught, so an exception of another type still fails the test.
    std::string LoadError(const std::string& zoneEvents, const std::string& floorEvents = "") {
        try {
            (void)Build(zoneEvents, floorEvents);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }

    Assets assets{std::filesystem::path(SKYHOOK_TEST_DATA) / "assets"};
};

TEST_F(EventTriggerBindingTest, BoundOperationsReceiveTheColliderOrTheCollisionOfTheReport) {
    const auto level = Build(
        R"(, "onTriggerStay": [{"target": $player, "method": "TestReportTaker.OnAimStayTrigger"}],
             "onTriggerExit": [{"target": $player, "method": "TestReportTaker.OnAimExitTrigger"}],
             "onTriggerEnter": [{"target": $player, "method": "TestReportTaker.Say",
                                 "arg": "hello"}])",
        R"(, "onCollisionEnter": [{"target": $player,
                                   "method": "TestReportTaker.OnRopeCollision"}])");
    // References inside the level lead to the copy's own Player, so the receiver is looked up in
    // the copy.
    GameObject* copy = world.Instantiate(*level);
    auto* taker = copy->Find("Player")->GetComponent<ReportTaker>();
    GameObject* visitor = Make("Hostage", {0, 0, 0});
    AddBody(visitor, true);
    visitor->AddComponent<SphereCollider>()->radius = 0.25f;
    // Placed over the floor at x = 20 and low enough to overlap it by 0.15, so contact is there
    // from the first frame.
    GameObject* rope = Make("RopeEnd", {20, 0.6f, 0});
    AddBody(rope, false);
    rope->AddComponent<SphereCollider>()->radius = 0.25f;

    Frames(2);
    visitor->transform().SetPosition({10, 0, 0});
    Frames(1);
    // The entry passes its fixed text and the other three pass their reports. Entry and contact
    // both come before the stay, and the exit follows the move.
    EXPECT_EQ(taker->heard, (std::vector<std::string>{"say hello", "rope RopeEnd 1", "stay Hostage",
                                                      "exit Hostage"}));
}

TEST_F(EventTriggerBindingTest, AnExplicitArgumentStillStandsInForTheReportsOwn) {
    const auto level = Build(R"(, "onTriggerStay": [{"target": $player,
        "method": "TestReportTaker.OnAimStayTrigger",
        "arg": {"ref": "Zone", "component": "BoxCollider"}}])");
    GameObject* copy = world.Instantiate(*level);
    GameObject* visitor = Make("Hostage", {0, 0, 0});
    AddBody(visitor, true);
    visitor->AddComponent<SphereCollider>()->radius = 0.25f;
    Frames(2);
    // The line names the zone and not the visitor, which shows that the bound argument replaced
    // the collider of the report.
    EXPECT_EQ(copy->Find("Player")->GetComponent<ReportTaker>()->heard,
              std::vector<std::string>{"stay Zone"});
}

TEST_F(EventTriggerBindingTest, AnOperationThatCannotTakeTheEventsArgumentIsRefusedAtLoad) {
    // Events for the zone and for the floor, and the message expected when one of them cannot be
    // bound.
    struct Case {
        const char* zone;
        const char* floor;
        const char* message;
    };
    // The path in a message counts from zero: children/1 is the zone, components/1 its
    // EventTrigger after the collider, and the last number the entry in the event's list. When the
    // given argument itself is at fault, the path goes on to "arg".
    const Case cases[] = {
        {R"(, "onTriggerStay": [{"target": $player, "method": "TestReportTaker.OnRopeCollision"}])",
         "",
         "/children/1/components/1/onTriggerStay/0: TestReportTaker.OnRopeCollision takes a "
         "collision report and the event passes an object"},
        {"", R"(, "onCollisionEnter": [{"target": $player,
                                        "method": "TestReportTaker.OnAimStayTrigger"}])",
         "/children/2/components/1/onCollisionEnter/0: TestReportTaker.OnAimStayTrigger takes an "
         "object and the event passes a collision report"},
        {"", R"(, "onCollisionEnter": [{"target": $player, "method": "TestReportTaker.Say"}])",
         "/children/2/components/1/onCollisionEnter/0: TestReportTaker.Say takes a value and the "
         "event passes a collision report"},
        {"", R"(, "onCollisionEnter": [{"target": $player,
                                        "method": "TestReportTaker.OnRopeCollision", "arg": 1}])",
         "/children/2/components/1/onCollisionEnter/0/arg: TestReportTaker.OnRopeCollision takes a "
         "collision report, which only an event can pass"},
        {R"(, "onTriggerExit": [{"target": $player, "method": "TestReportTaker.Say"}])", "",
         "/children/1/components/1/onTriggerExit/0: TestReportTaker.Say takes a value and the "
         "event passes an object"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.zone, c.floor);
        // The text is searched for and not compared whole, so the loader may put more around it.
        // If the level loaded after all, the empty message fails here.
        EXPECT_NE(message.find(std::string("levels/rope.json: ") + c.message), std::string::npos)
            << c.zone << c.floor << "\n-> " << message;
    }
}

TEST_F(EventTriggerBindingTest, ScriptsCannotHandAReportToAnOperationThatNeedsOne) {
    // Gives the calls a receiver in the world, so that the argument is what they fail on.
    world.CreateGameObject("Player")->AddComponent<ReportTaker>();
    // The same empty argument fails in two ways: a collision report cannot be made from any script
    // value, while a collider can be named by a script but is missing here.
    EXPECT_THROW(InvokeByName(world, "TestReportTaker.OnRopeCollision", {OpArg{}}),
                 InvalidCastError);
    EXPECT_THROW(InvokeByName(world, "TestReportTaker.OnAimStayTrigger", {OpArg{}}),
                 MissingReferenceError);
}

}  // namespace
}  // namespace sky::test
