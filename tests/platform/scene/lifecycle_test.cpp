/*
 * Pins down which component hooks run, and in what order, as objects are created, switched on and
 * off or destroyed, and as frames pass. HookRecorder components write entries such as "a.Awake" to
 * a shared journal, and the tests compare that journal with an expected list. Taking the journal
 * also empties it, so a comparison covers only what ran since it was last taken or cleared.
 * Creation, activation and immediate destruction run their hooks inside the call, while Start and
 * the update hooks need a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/platform_world.h"
#include "support/hook_recorder.h"

namespace sky {
namespace {

using test::HookRecorder;
using test::Journal;
using Calls = std::vector<std::string>;

// One fixed step per frame, so FixedUpdate shows in every frame after Start.
class Lifecycle : public ::testing::Test, public test::PlatformWorld {
protected:
    Lifecycle() : PlatformWorld(0.02f) {}
    // The journal is shared between tests, so entries left by an earlier one must go before this
    // one records.
    void SetUp() override { Journal().clear(); }
    Calls Take() {
        // Copied before the clear below, because Journal() gives access to the shared list itself.
        Calls calls = Journal();
        Journal().clear();
        return calls;
    }
};

TEST_F(Lifecycle, AnObjectCreatedActiveWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<HookRecorder>();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frames(1);
    // Start precedes the first fixed step too: the first frame's step ran before Start.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, HooksOfEachCaseInOrder) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"created inactive: nothing until activated",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             // Deactivated before the component is added. In the other order AddComponent would
             // run Awake and OnEnable at once.
             o->SetActive(false);
             o->AddComponent<HookRecorder>();
         },
         {}},
        {"activated later: Awake then OnEnable",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             o->SetActive(false);
             o->AddComponent<HookRecorder>();
             o->SetActive(true);
         },
         {"a.Awake", "a.OnEnable"}},
        {"disabled behaviour wakes but is not enabled",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             o->SetActive(false);
             // Awake depends only on the object being active. OnEnable also needs the component's
             // own flag.
             o->AddComponent<HookRecorder>()->SetEnabled(false);
             o->SetActive(true);
         },
         {"a.Awake"}},
        {"re-enable calls OnEnable again, never Awake",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             auto* r = o->AddComponent<HookRecorder>();
             // AddComponent has already given Awake and OnEnable. The SetEnabled pair and the
             // SetActive pair then each add one OnDisable and one OnEnable, six entries in all.
             r->SetEnabled(false);
             r->SetEnabled(true);
             o->SetActive(false);
             o->SetActive(true);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},
        {"parents wake before children, each Awake followed by its OnEnable",
         [](World& w) {
             GameObject* p = w.CreateGameObject("p");
             p->SetActive(false);
             p->AddComponent<HookRecorder>();
             GameObject* c = p->CreateChild("c");
             c->AddComponent<HookRecorder>();
             p->SetActive(true);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}},
        {"deactivating a parent disables its children",
         [](World& w) {
             GameObject* p = w.CreateGameObject("p");
             p->AddComponent<HookRecorder>();
             p->CreateChild("c")->AddComponent<HookRecorder>();
             p->SetActive(false);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable"}},
        {"an inactive child stays asleep when its parent activates",
         [](World& w) {
             GameObject* p = w.CreateGameObject("p");
             GameObject* c = p->CreateChild("c");
             // The child's own flag stays false while the parent is switched off and on, so its
             // component never wakes.
             c->SetActive(false);
             c->AddComponent<HookRecorder>();
             p->SetActive(false);
             p->SetActive(true);
         },
         {}},
        {"destroy immediate: OnDisable then OnDestroy, children first",
         [](World& w) {
             GameObject* p = w.CreateGameObject("p");
             p->AddComponent<HookRecorder>();
             p->CreateChild("c")->AddComponent<HookRecorder>();
             // The two passes run in opposite directions: OnDisable goes from parent to child,
             // then OnDestroy from child to parent.
             w.DestroyImmediate(p);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable",
          "c.OnDestroy", "p.OnDestroy"}},
        {"an object that never woke gets no OnDestroy",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             o->SetActive(false);
             o->AddComponent<HookRecorder>();
             w.DestroyImmediate(o);
         },
         {}},
        {"created during another's Awake: woken inside that Awake",
         [](World& w) {
             GameObject* o = w.CreateGameObject("a");
             o->SetActive(false);
             // Set while the object is still inactive, so the callback is in place when Awake
             // runs. The new object's hooks then fall between a.Awake and a.OnEnable.
             o->AddComponent<HookRecorder>()->onAwake = [&w](HookRecorder&) {
                 w.CreateGameObject("b")->AddComponent<HookRecorder>();
             };
             o->SetActive(true);
         },
         {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        // The previous case's world is gone by now, so this also drops anything its teardown may
        // have written.
        Journal().clear();
        c.act(local);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    GameObject* a = world.CreateGameObject("a");
    auto* recorder = a->AddComponent<HookRecorder>();
    Frames(1);
    // Drops the waking and Start entries, so the next list holds one ordinary frame.
    Take();
    // The object asks for its own destruction in the middle of its Update, yet its LateUpdate
    // still runs in that frame before OnDisable and OnDestroy.
    recorder->onUpdate = [this](HookRecorder& self) { world.Destroy(&self.gameObject()); };
    Ref<GameObject> handle(a);
    Frames(1);
    EXPECT_EQ(Take(),
              (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(Lifecycle, ComponentsEnabledDuringUpdateActFromTheNextFrame) {
    GameObject* a = world.CreateGameObject("a");
    auto* first = a->AddComponent<HookRecorder>();
    Frames(1);
    Take();
    first->onUpdate = [this](HookRecorder& self) {
        self.onUpdate = nullptr;
        world.CreateGameObject("b")->AddComponent<HookRecorder>();
    };
    Frames(1);
    // b wakes inside a's Update, but its Start and its update hooks wait for the next frame.
    EXPECT_EQ(Take(),
              (Calls{"a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    Frames(1);
    // The fixed step comes before Start in a frame, so b has no FixedUpdate here.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                             "b.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsStartStartsOnlyWhenEnabledAgain) {
    auto* recorder = world.CreateGameObject("a")->AddComponent<HookRecorder>();
    // The component is already awake and enabled at this point. Disabling it before the first
    // frame keeps Start pending instead of losing it.
    recorder->SetEnabled(false);
    Frames(1);
    Take();
    recorder->SetEnabled(true);
    Frames(1);
    // No Awake, since that ran on creation. The pending Start runs in the first frame after
    // enabling.
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AnErrorInAHookIsReportedAndTheFrameGoesOn) {
    auto* failing = world.CreateGameObject("a")->AddComponent<HookRecorder>();
    world.CreateGameObject("b")->AddComponent<HookRecorder>();
    failing->onUpdate = [](HookRecorder&) { throw MissingKeyError("pool 7"); };
    // Declared before the sink, which writes to it by reference, so it outlives the sink.
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    Frames(1);
    // Stops the test here if nothing was logged, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing key: pool 7 (in Update of a)"), std::string::npos);
    // b was created after a, so its Update shows that the loop went on past the throwing hook.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "b.Update"), Journal().end());
}

}  // namespace
}  // namespace sky
