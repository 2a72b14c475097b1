/*
 * Raises an error from inside every kind of callback listed in Cases and checks how far it
 * travels. Each case arranges a stage whose callback will fire, then frames are played while error
 * lines are collected from the trace. The callbacks all end in RaiseAndGoOn, which reads the kind
 * of error from the shared armed record and notes there that it ran. That record must be set
 * before the stage is arranged, which SetUp does for each parameter pair.
 */
#include "platform/scene/guarded_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_state_listener.h"
#include "platform/anim/controller_loader.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/trace.h"
#include "platform/data/type_registry.h"
#include "platform/fx/particle_system.h"
#include "platform/input/pointer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/platform_world.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

// Every kind of callback that game code runs, raising each kind of error: bad data ends the run
// (it leaves the frame loop as the DataError it is), anything else abandons that callback only,
// is reported once as "error", and the frames go on.
namespace sky {
namespace {

enum class Raised { BadData, OutOfRange, MissingKey };

// The full text of the DataError that Raise throws: file, path and message joined by colons.
constexpr const char* kBadData = "levels/bad.json: /children/0/speed: expected a number";

struct Armed {
    Raised error = Raised::BadData;
    bool fired = false;
    bool reached = false;  // the callback went on after the raise (it must not)
};
// Global because the callbacks are reached by many routes, some of them plain lambdas without
// captures.
Armed armed;

void Raise() {
    // Set before the throw, so a test can tell a callback that never ran from one whose error was
    // lost.
    armed.fired = true;
    switch (armed.error) {
        case Raised::BadData:
            throw DataError("levels/bad.json", "/children/0/speed", "expected a number");
        case Raised::OutOfRange:
            throw OutOfRangeError("index");
        case Raised::MissingKey:
            throw MissingKeyError("Sniper");
    }
}

void RaiseAndGoOn() {
    Raise();
    // Reached only if Raise returned, which would mean the callback was not abandoned.
    armed.reached = true;
}

enum class Hook { None, Update, TriggerEnter, CollisionEnter, OnDisable, StateEnter };

// Raises from the one hook it is armed for, once.
class Raiser final : public Behaviour, public AnimatorStateListener {
public:
    void Update() override { Fire(Hook::Update); }
    void OnTriggerEnter(Collider&) override { Fire(Hook::TriggerEnter); }
    void OnCollisionEnter(Collision&) override { Fire(Hook::CollisionEnter); }
    void OnDisable() override { Fire(Hook::OnDisable); }
    void OnAnimatorStateEnter(Animator&, const AnimatorState&) override { Fire(Hook::StateEnter); }
    void Raise() { RaiseAndGoOn(); }
    Routine RaiseNextFrame() {
        // Puts the error after a resume, so it is raised by the scheduler during a frame and not
        // inside StartRoutine.
        co_await WaitForSeconds(0.0f);
        RaiseAndGoOn();
    }

    Hook hook = Hook::None;

private:
    void Fire(Hook called) {
        if (called == hook) {
            // Disarmed before raising, since the throw skips whatever follows. Without this Update
            // would raise again on each frame and break the count of one error.
            hook = Hook::None;
            RaiseAndGoOn();
        }
    }
};
}  // namespace

void RegisterGuardedCallTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/platform/scene/guarded_call_test")) {
        return;
    }
    // The names given here form "GuardTestRaiser.Raise", by which the input-script case calls the
    // method; the type name also serves as the hook in the controller JSON.
    registry.Declare<Raiser, Behaviour>("GuardTestRaiser").Op("Raise", &Raiser::Raise);
}

namespace {

// Counts the frames that reach LateUpdate.
class FrameCounter final : public Behaviour {
public:
    void LateUpdate() override { ++frames; }
    int frames = 0;
};

constexpr float kFrame = 0.05f;  // more than a fixed step, so every frame steps physics

// Resets the pointer and project settings both when built and when destroyed, as these are shared
// by the whole process and a case may leave the pointer pressed.
class GuardStage : public test::PlatformWorld {
public:
    GuardStage() : PlatformWorld(kFrame) {
        ProjectSettings::Reset();
        Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
        Pointer::Reset();
        Screen::width() = 540;
        Screen::height() = 960;
        counter = world.CreateGameObject("Counter")->AddComponent<FrameCounter>();
    }
    ~GuardStage() {
        Pointer::Reset();
        ProjectSettings::Reset();
    }

    Raiser& RaiserOn(const char* name, Hook hook) {
        auto* raiser = world.CreateGameObject(name)->AddComponent<Raiser>();
        raiser->hook = hook;
        return *raiser;
    }
    FrameCounter* counter = nullptr;
    // Held here so that the controller outlives the arrange step and is still there when the
    // animator runs.
    std::unique_ptr<AnimatorController> controller;
};

struct CallbackCase {
    const char* name;
    const char* reportedAs;  // the message names the callback: "(in Update of Hero)"
    std::function<void(GuardStage&)> arrange;
    // One frame of play; input-script events are applied before it, as the game loop does.
    std::function<void(GuardStage&, int frame)> frame = [](GuardStage& stage, int) {
        stage.Frames(1);
    };
};

// Delivers the event once, ahead of frame 0. Ordinary errors come back as a text, but bad data
// leaves ApplyEvent as an exception, so that run ends before any frame is played.
void ApplyInvoke(GuardStage& stage, int frame) {
    if (frame == 0) {
        app::InputEvent event;
        event.kind = app::InputEvent::Kind::Invoke;
        event.operation = "GuardTestRaiser.Raise";
        event.arguments = nlohmann::json::array();
        EXPECT_EQ(app::ApplyEvent(event, stage.world),
                  "the operation failed (its error is reported above)")
            << "the event is delivered, and counts as not applied";
    }
    stage.Frames(1);
}

// A click takes two frames: the press on frame 0, at the centre of the 540 x 960 screen, and the
// release on frame 1. The error therefore comes on the second frame.
void PressThenRelease(GuardStage& stage, int frame) {
    Pointer::BeginFrame();
    if (frame == 0) {
        Pointer::Press(270.0f, 480.0f);
    } else if (frame == 1) {
        Pointer::Release();
    }
    stage.Frames(1);
}

// The trigger leads from Rest to Hit, and entering Hit calls the listener named in its hooks.
const char* kStateController = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}],
  "states": [{"name": "Rest"}, {"name": "Hit", "hooks": ["GuardTestRaiser"]}],
  "transitions": [{"from": "Rest", "to": "Hit", "conditions": [{"param": "Go"}]}]
})";

// Built on first use, because the suite's instantiation at the end asks for its size while static
// objects are still being set up.
const std::vector<CallbackCase>& Cases() {
    static const std::vector<CallbackCase> cases = {
        {"Hook", "(in Update of Hero)",
         [](GuardStage& stage) { stage.RaiserOn("Hero", Hook::Update); }},
        {"Routine", "(in routine of Hero)",
         [](GuardStage& stage) {
             // No hook is armed, as the routine raises by itself.
             Raiser& raiser = stage.RaiserOn("Hero", Hook::None);
             raiser.StartRoutine(raiser.RaiseNextFrame());
         }},
        {"TweenCallback", "(in tween)",
         [](GuardStage&) {
             // Shorter than one frame of 0.05, so the tween completes early in the run.
             Tween::Value(0.0f, 1.0f, 0.01f, [](float) {}).OnComplete([] { RaiseAndGoOn(); });
         }},
        {"TriggerReport", "(in OnTriggerEnter of Zone)",
         [](GuardStage& stage) {
             // Zone and visitor both stand at the origin and overlap from the start. Being
             // kinematic, the visitor does not fall out of the zone.
             Raiser& zone = stage.RaiserOn("Zone", Hook::TriggerEnter);
             zone.gameObject().AddComponent<BoxCollider>()->isTrigger = true;
             GameObject* visitor = stage.world.CreateGameObject("Visitor");
             visitor->AddComponent<SphereCollider>();
             visitor->AddComponent<Rigidbody>()->isKinematic = true;
         }},
        {"ContactReport", "(in OnCollisionEnter of Floor)",
         [](GuardStage& stage) {
             Raiser& floor = stage.RaiserOn("Floor", Hook::CollisionEnter);
             // The floor's top is at y = 0.5, and the ball starts with its centre only 0.4 above
             // it, so contact comes within the few frames played.
             floor.gameObject().AddComponent<BoxCollider>()->size = {10.0f, 1.0f, 10.0f};
             GameObject* ball = stage.world.CreateGameObject("Ball");
             ball->transform().SetPosition({0.0f, 0.9f, 0.0f});
             ball->AddComponent<SphereCollider>();
             ball->AddComponent<Rigidbody>();
         }},
        {"AnimatorHook", "(in OnAnimatorStateEnter of Soldier)",
         [](GuardStage& stage) {
             Raiser& raiser = stage.RaiserOn("Soldier", Hook::StateEnter);
             stage.controller =
                 ParseAnimatorController(nlohmann::json::parse(kStateController), "test.json");
             auto* animator = raiser.gameObject().AddComponent<Animator>();
             animator->SetController(*stage.controller);
             // Set before the first frame, so the state change and its hook happen while frames
             // are being played.
             animator->SetTrigger("Go");
         }},
        // A spent effect switches its object off: the game's OnDisable runs inside the
        // particle pass.
        {"ParticleCallback", "(in OnDisable of Spark)",
         [](GuardStage& stage) {
             Raiser& raiser = stage.RaiserOn("Spark", Hook::OnDisable);
             auto* particles = raiser.gameObject().AddComponent<ParticleSystem>();
             particles->duration = 0.01f;
             particles->stopAction = ParticleStopAction::Disable;
         }},
        {"UiClick", "(in onClick of Canvas/Play)",
         [](GuardStage& stage) {
             GameObject* canvas = stage.world.CreateGameObject("Canvas");
             canvas->AddComponent<RectTransform>();
             canvas->AddComponent<Canvas>();
             GameObject* play = stage.world.CreateGameObject("Play", &canvas->transform());
             // Large enough to lie under the press that PressThenRelease makes at the screen's
             // centre.
             play->AddComponent<RectTransform>()->sizeDelta = {200.0f, 100.0f};
             play->AddComponent<Image>();
             play->AddComponent<Button>()->onClick.AddListener(Callback<>([] { RaiseAndGoOn(); }));
         },
         PressThenRelease},
        {"InputScriptInvoke", "(in invoke GuardTestRaiser.Raise)",
         [](GuardStage& stage) { stage.RaiserOn("Target", Hook::None); }, ApplyInvoke},
    };
    return cases;
}

class CallbackErrors : public ::testing::TestWithParam<std::tuple<std::size_t, Raised>> {
protected:
    // Replaces the whole record, so no flag is carried over from the test before.
    void SetUp() override { armed = Armed{std::get<1>(GetParam())}; }
    const CallbackCase& Case() const { return Cases()[std::get<0>(GetParam())]; }
};

// Leaves frames to play after the error, even for the click, which needs two; these show that the
// run goes on.
constexpr int kFrames = 4;

TEST_P(CallbackErrors, BadDataEndsTheRunAndOtherErrorsEndOnlyTheCallback) {
    std::vector<std::string> errors;
    ScopedTraceSink trace([&](const nlohmann::json& line) {
        if (line["ev"] == "error") {
            errors.push_back(line["message"]);
        }
    });
    // Swallows the log, since the errors are expected and are judged by the trace alone.
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    GuardStage stage;
    Case().arrange(stage);

    int played = 0;
    std::string escaped;
    try {
        // A frame that throws is not counted, so played ends as the number of frames finished
        // before the error.
        for (; played < kFrames; ++played) {
            Case().frame(stage, played);
        }
    } catch (const DataError& error) {
        escaped = error.what();
    }

    ASSERT_TRUE(armed.fired) << "the callback never ran";
    EXPECT_FALSE(armed.reached) << "the rest of the callback ran after the error";
    if (armed.error == Raised::BadData) {
        EXPECT_EQ(escaped, kBadData);
        EXPECT_LT(played, kFrames);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    EXPECT_EQ(escaped, "");
    // The counter sits on an object of its own, so a frame cut short before LateUpdate would show
    // as a missing count.
    EXPECT_EQ(stage.counter->frames, kFrames) << "every frame reaches LateUpdate";
    ASSERT_EQ(errors.size(), 1u);
    const char* what =
        armed.error == Raised::OutOfRange ? "argument out of range: index" : "missing key: Sniper";
    // The error's text followed by the callback's name, for example "missing key: Sniper (in
    // Update of Hero)".
    EXPECT_EQ(errors[0], std::string(what) + " " + Case().reportedAs);
}

std::string CaseName(const ::testing::TestParamInfo<CallbackErrors::ParamType>& info) {
    // Indexed by the value of Raised, so it must keep the order of that enum.
    static const char* kRaised[] = {"BadData", "OutOfRange", "MissingKey"};
    return std::string(Cases()[std::get<0>(info.param)].name) + "_" +
           kRaised[static_cast<int>(std::get<1>(info.param))];
}

// Pairs each case with each kind of error, 9 * 3 = 27 tests with names such as Hook_BadData. The
// cases go in by index, so a new entry in Cases is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryCallback, CallbackErrors,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Cases().size()),
                                            ::testing::Values(Raised::BadData, Raised::OutOfRange,
                                                              Raised::MissingKey)),
                         CaseName);

}  // namespace
}  // namespace sky
