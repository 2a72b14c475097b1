#include "services/event_trigger.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

class EventTriggerTest : public PhysicsTest {
protected:
    // Writes every event of the trigger into the log as "enter Visitor" and so on.
    EventTrigger& Listen(GameObject* object, bool tagControl, Log tags) {
        auto* trigger = object->AddComponent<EventTrigger>();
        trigger->tagControl = tagControl;
        trigger->tagList = std::move(tags);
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

struct TagCase {
    const char* visitorTag;
    bool tagControl;
    bool entersCount;
};

const TagCase kTagCases[] = {
    {"Player", true, true},
    {"Enemy", true, false},
    {"Enemy", false, true},
};

TEST_F(EventTriggerTest, OnlyEntriesAreFilteredByTag) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(std::string(c.visitorTag) + (c.tagControl ? " filtered" : " unfiltered"));
        World local;
        GameObject* zone = local.CreateGameObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = Vector3(4.0f);
        box->isTrigger = true;
        Listen(zone, c.tagControl, {"Coin", "Player"});
        GameObject* visitor = local.CreateGameObject("Visitor");
        visitor->SetTag(c.visitorTag);
        visitor->AddComponent<Rigidbody>()->isKinematic = true;
        visitor->AddComponent<SphereCollider>()->radius = 0.25f;

        local.Step(kStep);
        local.Step(kStep);
        visitor->transform().SetPosition({10, 0, 0});
        local.Step(kStep);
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
        ball->transform().SetPosition({0, 0.6f, 0});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = 0.25f;

        local.Step(kStep);
        local.Step(kStep);
        EXPECT_EQ(Take(), c.entersCount ? Log{"hit Ball"} : Log{});
    }
}

}  // namespace
}  // namespace sky::test
