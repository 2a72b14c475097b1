/*
 * Drives one Animator through a small inline controller and reads the result from its state names,
 * its parameters and the transforms of Body and Arm. Parameters and Play calls are requests: they
 * act when the next frame advances the animator. A transition is checked after the current state
 * has moved on by the frame's time, so the state it enters starts at time 0, while a Play switches
 * first and then moves the new state on. Frames last 0.25 s, which is why the expected times and
 * poses are exact fractions of the clips.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator_state_listener.h"
#include "platform/anim/animator_test_rig.h"
#include "platform/core/log.h"
#include "platform/core/vector_math.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

// Idle moves Body up by 1 per second of its 1 s loop; Walk holds Body at z 4 and turns Arm;
// Shoot grows Arm over 0.5 s and also keys a path that does not exist.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "isMove", "kind": "bool"},
    {"name": "Fire", "kind": "trigger"},
    {"name": "Level", "kind": "float", "default": 0.5},
    {"name": "Variant", "kind": "int"},
    {"name": "Death", "kind": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "loop": true, "curves": [
      {"path": "Body", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]},
    {"name": "Walk", "loop": true, "length": 1, "curves": [
      {"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 4]}]},
      {"path": "Body/Arm", "property": "localRotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]},
    {"name": "Shot", "length": 0.5, "curves": [
      {"path": "Missing/Part", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]},
      {"path": "Body/Arm", "property": "localScale",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [3, 3, 3]}]}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "hooks": ["TestStateProbe"]},
    {"name": "Walk", "clip": "Walk"},
    {"name": "Shoot", "clip": "Shot"},
    {"name": "High"},
    {"name": "Dead", "hooks": ["TestStateProbe"]}
  ],
  "transitions": [
    {"from": "Any", "to": "Dead", "conditions": [{"param": "Death"}]},
    {"from": "Idle", "to": "Walk", "duration": 0.5, "conditions": [{"param": "isMove", "equals": true}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "isMove", "equals": false}]},
    {"from": "Idle", "to": "Shoot", "conditions": [{"param": "Fire"}]},
    {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "High",
     "conditions": [{"param": "Level", "greater": 2}, {"param": "Variant", "equals": 3}]}
  ]
})";

// Records the states it is told about and can redirect the animator from the hook.
class StateProbe : public Behaviour, public AnimatorStateListener {
public:
    // Play is called from inside the animator's own advance here, so the animator must cope with a
    // new request while it is still entering a state.
    void OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) override {
        entered.push_back(state.name);
        if (!redirect.empty()) {
            animator.Play(redirect);
        }
    }
    std::vector<std::string> entered;
    // Empty means that the probe just records. Otherwise it names the state to play on each entry
    // the probe is told about.
    std::string redirect;
};

// A listener whose type no state names.
class UnlistedProbe : public Behaviour, public AnimatorStateListener {
public:
    void OnAnimatorStateEnter(Animator&, const AnimatorState&) override { ++calls; }
    int calls = 0;
};
}  // namespace

// Declared outside the unnamed namespace so that code in other files can call it. It must run
// before a controller that names TestStateProbe in its hooks is used with the probe.
void RegisterAnimatorTestTypes(TypeRegistry& registry) {
    // A false result ends the function before the declarations, so the two types are not declared
    // again.
    if (!registry.BeginFolder("tests/platform/anim/animator_test")) {
        return;
    }
    // The hooks in the controller text refer to this registered name and not to the C++ class
    // name, so the two strings must stay the same.
    registry.Declare<StateProbe, Behaviour>("TestStateProbe");
    registry.Declare<UnlistedProbe, Behaviour>("TestUnlistedProbe");
}

namespace {

using AnimatorTransitions = AnimatorRig;

TEST_F(AnimatorTransitions, StartInTheDefaultStateAndPlayItsClip) {
    Animator& a = Make(kController);
    EXPECT_EQ(a.currentStateName(), "Idle");
    Frames(1);
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(a.currentStateNormalizedTime(), 0.25f);
    Frames(3);
    // The 1 s loop wraps back to its first key.
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.0f);
    // The normalized time is not wrapped with the clip: after four frames it is 1, while the pose
    // is back at the first key.
    EXPECT_FLOAT_EQ(a.currentStateNormalizedTime(), 1.0f);
}

TEST_F(AnimatorTransitions, ABoolConditionBlendsIntoTheNextStateOverTheDuration) {
    Animator& a = Make(kController);
    Frames(1);
    a.SetBool("isMove", true);
    // The blend starts in this frame at weight 0. The next frame brings it to 0.25 of 0.5 s, and
    // the one after that completes it. Until then Idle stays the current state and Walk is the
    // next one.
    Frames(1);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(a.nextStateName(), "Walk");
    Frames(1);
    // Halfway through the 0.5 s blend: Idle at 0.75 s (y 0.75) and Walk (z 4) mixed equally.
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.375f);
    EXPECT_FLOAT_EQ(BodyPosition().z, 2.0f);
    Frames(1);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_EQ(BodyPosition(), (Vector3{0, 0, 4}));
    a.SetBool("isMove", false);
    // This transition has no duration, so a single frame completes the change.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorTransitions, ATriggerFiresOneTransitionAndWaitsUntilOneCanUseIt) {
    Animator& a = Make(kController);
    Frames(1);
    a.SetTrigger("Fire");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Shoot");
    EXPECT_FALSE(a.IsTriggerSet("Fire"));
    Frames(2);  // the 0.5 s clip ends: back to Idle by exit time, and not into Shoot again
    EXPECT_EQ(a.currentStateName(), "Idle");
    Frames(4);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // Walk has no use for the trigger: it stays set until Idle consumes it.
    a.SetBool("isMove", true);
    // The blend into Walk takes three frames: one to start it and two of 0.25 s to fill its 0.5 s.
    Frames(3);
    ASSERT_EQ(a.currentStateName(), "Walk");
    a.SetTrigger("Fire");
    Frames(2);
    EXPECT_TRUE(a.IsTriggerSet("Fire"));
    a.SetBool("isMove", false);
    // The change from Walk to Idle uses up this frame. The waiting trigger is looked at from Idle
    // in the next one.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Shoot");
    EXPECT_FALSE(a.IsTriggerSet("Fire"));
}

TEST_F(AnimatorTransitions, ResetTriggerWithdrawsIt) {
    Animator& a = Make(kController);
    Frames(1);
    a.SetTrigger("Fire");
    a.ResetTrigger("Fire");
    // Both calls came between two frames, so the animator finds no trigger when it advances.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorTransitions, AnAnyStateTransitionLeavesEveryStateButDoesNotRestartItsOwn) {
    Animator& a = Make(kController);
    a.SetBool("isMove", true);
    Frames(4);
    ASSERT_EQ(a.currentStateName(), "Walk");
    a.SetTrigger("Death");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Dead");
    // Dead is already the current state, and a transition from Any does not lead into the state it
    // would leave.
    a.SetTrigger("Death");
    Frames(3);
    EXPECT_EQ(a.currentStateName(), "Dead");
    // Not consumed: no transition took it.
    EXPECT_TRUE(a.IsTriggerSet("Death"));
}

// The transition to High needs Level greater than 2 and Variant equal to 3. A Level of exactly 2
// fails because the comparison is strict, and a Variant of 2 fails even though Level is high
// enough.
struct ThresholdCase {
    float level;
    int variant;
    bool reachesHigh;
};

class AnimatorThresholds : public AnimatorRig,
                           public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(AnimatorThresholds, EveryConditionOfATransitionMustHold) {
    Animator& a = Make(kController);
    a.SetFloat("Level", GetParam().level);
    a.SetInt("Variant", GetParam().variant);
    Frames(2);
    EXPECT_EQ(a.currentStateName(), GetParam().reachesHigh ? "High" : "Idle");
}

INSTANTIATE_TEST_SUITE_P(Conditions, AnimatorThresholds,
                         ::testing::Values(ThresholdCase{3.0f, 3, true},
                                           ThresholdCase{2.0f, 3, false},
                                           ThresholdCase{3.0f, 2, false},
                                           ThresholdCase{0.5f, 0, false}));

TEST_F(AnimatorTransitions, ParametersStartAtTheirDefaults) {
    Animator& a = Make(kController);
    EXPECT_FLOAT_EQ(a.GetFloat("Level"), 0.5f);
    // Variant and isMove have no default in the controller, so they start at 0 and false.
    EXPECT_EQ(a.GetInt("Variant"), 0);
    EXPECT_FALSE(a.GetBool("isMove"));
}

class AnimatorSpeed : public AnimatorRig, public ::testing::WithParamInterface<float> {};

TEST_P(AnimatorSpeed, ScalesHowFastStatesPlay) {
    Animator& a = Make(kController);
    // The speed multiplies the frame time: at 2 one frame moves Idle on by 0.5 s and Body to y
    // 0.5, and at 0 the pose stays at the first key.
    a.speed = GetParam();
    Frames(1);
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.25f * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeed, ::testing::Values(0.0f, 0.5f, 1.0f, 2.0f));

using AnimatorPose = AnimatorRig;

TEST_F(AnimatorPose, ChannelsTheStateDoesNotKeyReturnToTheRestPose) {
    const Quaternion rest = mathf::Euler({10, 0, 0});
    // The arm is turned before the animator is made, so that this rotation and not the identity is
    // its rest pose.
    arm->transform().SetLocalRotation(rest);
    Animator& a = Make(kController);
    a.SetBool("isMove", true);
    Frames(4);
    ASSERT_EQ(a.currentStateName(), "Walk");
    EXPECT_LT(mathf::Angle(arm->transform().localRotation(), mathf::Euler({0, 90, 0})), 0.01f);
    // Idle has no curve for the arm's rotation. Without a return to the rest pose the arm would
    // keep the 90 degrees that Walk gave it.
    a.SetBool("isMove", false);
    Frames(1);
    EXPECT_LT(mathf::Angle(arm->transform().localRotation(), rest), 0.01f);
}

TEST_F(AnimatorPose, KeysOnMissingPathsAreSkipped) {
    Animator& a = Make(kController);
    a.SetTrigger("Fire");
    Frames(2);  // Idle and at once Shoot, then 0.25 s into it
    ASSERT_EQ(a.currentStateName(), "Shoot");
    // The curve on the missing path comes first in the clip, so the arm's curve must still be
    // applied after it. Halfway from scale 1 to 3 is 2.
    EXPECT_FLOAT_EQ(arm->transform().localScale().x, 2.0f);
}

TEST_F(AnimatorPose, ADisabledAnimatorStandsStillAndCarriesOnWhenEnabled) {
    Animator& a = Make(kController);
    Frames(1);
    a.SetEnabled(false);
    Frames(2);
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(a.currentStateNormalizedTime(), 0.25f);
    // The two disabled frames are not made up for: Idle goes on from 0.25 s and reaches 0.5 s.
    a.SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(BodyPosition().y, 0.5f);
}

using AnimatorPlay = AnimatorRig;

TEST_F(AnimatorPlay, SwitchesAtTheNextAdvanceWithoutABlend) {
    Animator& a = Make(kController);
    Frames(1);
    a.Play("Shoot");
    EXPECT_EQ(a.currentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Shoot");
    EXPECT_FALSE(a.IsInTransition());
    // Shoot is already 0.25 s into its clip after one frame, since Play switches before the time
    // is applied. The Fire trigger needs two frames to reach the same scale.
    EXPECT_FLOAT_EQ(arm->transform().localScale().x, 2.0f);
}

TEST_F(AnimatorPlay, BeforeTheFirstAdvanceItChoosesTheFirstState) {
    Animator& a = Make(kController);
    a.Play("Shoot");
    // Shoot takes the place of the default state Idle, which would otherwise be entered in this
    // frame.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Shoot");
}

TEST_F(AnimatorPlay, UnknownNamesAreWarnedAboutOnceAndIgnored) {
    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(line);
        }
    });
    Animator& a = Make(kController);
    // Nine calls with three different mistakes must give three warnings: an unknown state, an
    // unknown parameter and a parameter of another kind.
    for (int i = 0; i < 3; ++i) {
        a.Play("Nowhere");
        a.SetBool("isMoving", true);
        a.SetFloat("isMove", 1.0f);  // a bool, not a float
    }
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FALSE(a.GetBool("isMove"));
    // Reading an unknown parameter gives false and, as the count below shows, adds no warning of
    // its own.
    EXPECT_FALSE(a.GetBool("isMoving"));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
    EXPECT_NE(warnings[0].find("test.json"), std::string::npos);
}

using AnimatorStateHooks = AnimatorRig;

TEST_F(AnimatorStateHooks, RunOncePerEntryOfTheStatesThatNameThem) {
    auto* probe = rig->AddComponent<StateProbe>();
    auto* unlisted = rig->AddComponent<UnlistedProbe>();
    Animator& a = Make(kController);
    // The 1 s loop of Idle ends within these frames, but starting the clip over does not count as
    // entering the state.
    Frames(4);
    EXPECT_EQ(probe->entered, (std::vector<std::string>{"Idle"}));
    a.SetBool("isMove", true);
    // Walk names no hook, so the probe hears nothing until the animator is back in Idle.
    Frames(3);
    a.SetBool("isMove", false);
    Frames(2);
    EXPECT_EQ(probe->entered, (std::vector<std::string>{"Idle", "Idle"}));
    a.Play("Idle");  // playing the current state enters it again
    Frames(1);
    a.SetTrigger("Death");
    Frames(3);
    EXPECT_EQ(probe->entered, (std::vector<std::string>{"Idle", "Idle", "Idle", "Dead"}));
    EXPECT_EQ(unlisted->calls, 0);
}

TEST_F(AnimatorStateHooks, SkipADisabledListener) {
    auto* probe = rig->AddComponent<StateProbe>();
    probe->SetEnabled(false);
    Make(kController);
    Frames(2);
    EXPECT_TRUE(probe->entered.empty());
}

TEST_F(AnimatorStateHooks, CanRedirectTheAnimatorWithinTheSameFrame) {
    auto* probe = rig->AddComponent<StateProbe>();
    probe->redirect = "Walk";
    Animator& a = Make(kController);
    // Walk leaves for Idle when isMove is false, so it is set to let the animator stay where the
    // probe sends it.
    a.SetBool("isMove", true);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Walk");
    // The pose is that of Walk in the very first frame; nothing of Idle is shown in between.
    EXPECT_EQ(BodyPosition(), (Vector3{0, 0, 4}));
    EXPECT_EQ(probe->entered, (std::vector<std::string>{"Idle"}));
}

TEST_F(AnimatorStateHooks, ThatKeepRedirectingAreCutOffEachFrame) {
    auto* probe = rig->AddComponent<StateProbe>();
    // Idle names the probe in its hooks, so each entry asks for another one and would go on
    // without end if the animator did not limit the entries per advance.
    probe->redirect = "Idle";
    Animator& a = Make(kController);
    Frames(1);
    EXPECT_EQ(probe->entered.size(), static_cast<std::size_t>(Animator::kMaxEntriesPerAdvance));
    Frames(1);
    // The request left over from the first frame is not dropped at the limit: it starts the second
    // frame's run, which is cut off at the same number.
    EXPECT_EQ(probe->entered.size(), static_cast<std::size_t>(2 * Animator::kMaxEntriesPerAdvance));
    EXPECT_EQ(a.currentStateName(), "Idle");
}

}  // namespace
}  // namespace sky
