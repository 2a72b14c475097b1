/*
 * Checks what StateChecksum does and does not depend on, by building the same small world again
 * and again, changing one thing and comparing the values. The checksum also covers state held
 * outside the world: the random generator, the time scale and the game state. Those are statics,
 * so they must be put back before two worlds can be compared. The last test ties the traced text
 * to the computed value.
 */
#include "app/state_checksum.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/game_manager.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

// A small world: a parent with a child, a falling box with a body, and a hidden object.
struct SmallWorld {
    // The world holds the objects, and the pointers below just refer into it, so they are good for
    // as long as this struct lives.
    World world;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* hidden = nullptr;
    Rigidbody* body = nullptr;

    SmallWorld() {
        parent = world.CreateGameObject("Parent");
        parent->transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
        child = world.CreateGameObject("Child", &parent->transform());
        child->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        GameObject* box = world.CreateGameObject("Box");
        box->AddComponent<BoxCollider>();
        body = box->AddComponent<Rigidbody>();
        hidden = world.CreateGameObject("Hidden");
        hidden->SetActive(false);
    }
};

class StateChecksumTest : public ::testing::Test {
protected:
    // The statics are reset on both sides of a test: before it, so that it does not depend on what
    // ran earlier, and after it, so that a changed time scale or game state does not reach later
    // tests.
    StateChecksumTest() { Reset(); }
    ~StateChecksumTest() override { Reset(); }
    static void Reset() {
        ProjectSettings::Reset();
        Time::Reset();
        Random::InitState(0);
        GameManager::gameState = GameState::Start;
    }
};

TEST_F(StateChecksumTest, TheSameWorldGivesTheSameChecksum) {
    // The temporary lives until the end of the full expression, so its world is still there while
    // the checksum is computed and is gone before the second one is built.
    const std::uint64_t first = StateChecksum(SmallWorld().world);
    Reset();
    EXPECT_EQ(StateChecksum(SmallWorld().world), first);
}

TEST_F(StateChecksumTest, EveryPartOfTheStateChangesIt) {
    // Each row changes one thing after the first checksum. The root moves by just 0.001, so a
    // checksum that rounded positions coarsely would fail. Rows that ignore their argument change
    // a static, not the world.
    const std::pair<const char*, std::function<void(SmallWorld&)>> changes[] = {
        {"a root moved", [](SmallWorld& w) { w.parent->transform().Translate(Vector3(0.001f)); }},
        {"a child moved",
         [](SmallWorld& w) { w.child->transform().SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f)); }},
        {"a child turned",
         [](SmallWorld& w) { w.child->transform().SetLocalEulerAngles(Vector3(0, 10, 0)); }},
        {"a parent scaled",
         [](SmallWorld& w) { w.parent->transform().SetLocalScale(Vector3(2.0f)); }},
        {"an object hidden", [](SmallWorld& w) { w.child->SetActive(false); }},
        {"an object shown", [](SmallWorld& w) { w.hidden->SetActive(true); }},
        {"an object added", [](SmallWorld& w) { w.world.CreateGameObject("New"); }},
        {"a body pushed", [](SmallWorld& w) { w.body->SetVelocity(Vector3(0.0f, 1.0f, 0.0f)); }},
        {"a body spun",
         [](SmallWorld& w) { w.body->SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f)); }},
        {"a random number drawn", [](SmallWorld&) { (void)Random::value(); }},
        {"the game started", [](SmallWorld&) { GameManager::gameState = GameState::InGame; }},
        {"time slowed", [](SmallWorld&) { Time::setTimeScale(0.5f); }},
        {"a frame stepped (the box falls)", [](SmallWorld& w) { w.world.Step(0.1f); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Without a reset for each row, the changed game state and the slowed time of earlier rows
        // would still be in force in the later ones.
        Reset();
        SmallWorld world;
        const std::uint64_t before = StateChecksum(world.world);
        change(world);
        EXPECT_NE(StateChecksum(world.world), before);
    }
}

// This is the counterpart of the "an object shown" row above: whether an object is active counts,
// but its position and scale do not while it is hidden.
TEST_F(StateChecksumTest, WhatHiddenObjectsDoDoesNotCount) {
    SmallWorld world;
    const std::uint64_t before = StateChecksum(world.world);
    world.hidden->transform().SetPosition(Vector3(5.0f));
    world.hidden->transform().SetLocalScale(Vector3(3.0f));
    EXPECT_EQ(StateChecksum(world.world), before);
}

TEST_F(StateChecksumTest, TheTraceEventCarriesTheChecksumInHex) {
    SmallWorld world;
    std::string hash;
    // The sink must be in place before the event is traced. It picks out the checksum event and
    // ignores others; if none came, hash would stay empty and the comparison would fail.
    ScopedTraceSink sink([&](const nlohmann::json& line) {
        if (line["ev"] == "checksum") {
            hash = line["hash"];
        }
    });
    TraceStateChecksum(world.world);
    // A 64-bit value takes 16 hex digits, and one more char holds the terminating zero. The format
    // pads with zeros, so 0xabc is written as 0000000000000abc.
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016llx",
                  static_cast<unsigned long long>(StateChecksum(world.world)));
    // The expected value was computed after the event was traced, so equality also requires that
    // tracing leaves the state as it was.
    EXPECT_EQ(hash, expected);
}

}  // namespace
}  // namespace sky::app
