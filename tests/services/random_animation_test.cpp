/*
 * Checks how the RandomAnimation hook on Idle redirects the animator when that state is entered.
 * The tests add the hook to the rig through Hook(), replay Idle, advance whole frames and then
 * read the animator's state name, speed or time. The generator is seeded in Hook(), so the picks
 * repeat from run to run.
 */
#include "services/random_animation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/anim/animator_test_rig.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace sky {
namespace {

// Idle sends the animator on to one of its variants; each variant's clip loops over 1 s.
constexpr const char* kController = R"({
  "clips": [
    {"name": "Idle", "loop": true, "length": 1,
     "curves": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Stretch", "loop": true, "length": 1,
     "curves": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [1, 0, 0]}]}]},
    {"name": "LookAround", "loop": true, "length": 1,
     "curves": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [2, 0, 0]}]}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "hooks": ["RandomAnimation"]},
    {"name": "Stretch", "clip": "Stretch"},
    {"name": "LookAround", "clip": "LookAround"}
  ]
})";

class RandomAnimationTest : public AnimatorRig {
protected:
    // The component gets its clip names before Make() sets up the controller, so the hook is
    // already filled in when Idle is first entered. The returned reference lets a test change the
    // live component later.
    RandomAnimation& Hook(std::vector<std::string> animations) {
        Random::InitState(7);
        auto* hook = rig->AddComponent<RandomAnimation>();
        hook->animations = std::move(animations);
        Make(kController);
        return *hook;
    }
};

TEST_F(RandomAnimationTest, EnteringTheStateSwitchesToAStateNamedLikeAPickedClip) {
    Hook({"Stretch", "LookAround"});
    std::map<std::string, int> picks;
    for (int i = 0; i < 200; ++i) {
        animator->Play("Idle");
        Frames(1);
        ++picks[animator->currentStateName()];
    }
    EXPECT_EQ(picks.size(), 2u);
    // An even split of 200 entries gives about 100 each; the bound of 70 leaves room for chance
    // but fails a lopsided pick.
    EXPECT_GT(picks["Stretch"], 70);
    EXPECT_GT(picks["LookAround"], 70);
}

TEST_F(RandomAnimationTest, PlaybackSpeedIsRandomisedOnlyWhenAskedTo) {
    RandomAnimation& hook = Hook({"Stretch"});
    animator->speed = 1.5f;
    Frames(3);
    EXPECT_EQ(animator->speed, 1.5f);

    // The flag changes after the controller is running, so the hook has to read it at a later
    // entry for the speed to vary.
    hook.randomSpeed = true;
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        animator->Play("Idle");
        Frames(1);
        lowest = std::min(lowest, animator->speed);
        highest = std::max(highest, animator->speed);
    }
    EXPECT_GE(lowest, RandomAnimation::kMinSpeed);
    EXPECT_LE(highest, RandomAnimation::kMaxSpeed);
    // A constant speed inside the range would pass both bounds above; only the spread shows that
    // it varies.
    EXPECT_GT(highest - lowest, 0.3f);
}

TEST_F(RandomAnimationTest, PickingTheStateJustEnteredKeepsItPlaying) {
    Hook({"Idle"});
    Frames(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The clip lasts 1 s, so 0.75 after three frames means that time ran on from the entry; a
    // restart by the pick would leave less.
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.75f);
}

TEST_F(RandomAnimationTest, WithoutClipsItReportsTheMistakeAndTheStateStays) {
    std::vector<std::string> errors;
    // The sink is in place before Hook() so that an error logged during set-up counts too. It
    // writes to errors by reference, so errors is declared first and outlives it.
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    Hook({});
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // This one is an ASSERT because errors[0] below must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("needs at least one clip"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace sky
