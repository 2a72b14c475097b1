/*
 * Exercises the tween engine itself: values, delays, loops, clocks, handles, targets and the pool
 * that holds the tweens. Most tests start tweens with Tween::Value, advance the world by
 * quarter-second frames and compare what the callbacks recorded. The recurring rules are that a
 * tween started inside a frame first moves in the next one, that a handle reaches only the tween
 * it was made for, and that callbacks may start, kill or complete tweens while the system is
 * stepping. Callbacks capture test locals by reference, so a tween must end before those locals
 * do.
 */
#include "platform/tween/tween_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_test_world.h"

namespace sky {
namespace {

using TweenSystemTest = TweenTest;

TEST_F(TweenSystemTest, AValueTweenReportsEveryStepAndEndsExactlyAtItsEnd) {
    std::vector<float> seen;
    int completions = 0;
    const TweenHandle handle = Tween::Value(2.0f, 4.0f, 1.0f, [&](float v) { seen.push_back(v); })
                                   .SetEase(Ease::Linear)
                                   .OnComplete([&] { ++completions; });
    // Two frames more than the tween needs, to show that it writes nothing after its end.
    Frames(6);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenSystemTest, WithoutAnEasingTheDefaultOutQuadApplies) {
    float value = -1.0f;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(2);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenSystemTest, ADelayHoldsTheTweenAndItsStartThenCountsTheRestOfTheFrame) {
    std::vector<float> seen;
    int starts = 0;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { seen.push_back(v); })
        .SetEase(Ease::Linear)
        .SetDelay(0.375f)
        .OnStart([&] {
            ++starts;
            EXPECT_TRUE(seen.empty()) << "the start callback runs before the first write";
        });
    Frames(1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(seen.empty());
    Frames(1);  // the delay ends 0.375 s in; 0.125 s of this frame move the value
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(seen, (std::vector<float>{0.125f}));
    // Goes on through 0.375, 0.625 and 0.875. The fourth step would reach 1.125 and is cut to 1,
    // which makes five writes in all.
    Frames(4);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(starts, 1);
}

// A frame that lands on the border between two loops shows the start of the next one: with Restart
// the second value is 0, not 1. Only the last loop shows its own end, which for an even number of
// Yoyo loops is the start value.
TEST_F(TweenSystemTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> expected;  // per quarter-second frame, linear 0..1 over 0.5 s
        bool ends;
    };
    const std::vector<Case> cases = {
        {1, LoopType::Restart, {0.5f, 1.0f}, true},
        {2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}, true},
        {2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, true},
        {3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, true},
        {kInfiniteLoops, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        std::vector<float> seen;
        bool completed = false;
        const TweenHandle handle =
            Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); })
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type)
                .OnComplete([&] { completed = true; });
        Frames(static_cast<int>(c.expected.size()) + 2);
        // The endless row keeps writing during the two extra frames, so its record is trimmed to
        // the expected length.
        seen.resize(std::min(seen.size(), c.expected.size()));
        EXPECT_EQ(seen, c.expected) << "loops " << c.loops;
        EXPECT_EQ(completed, c.ends) << "loops " << c.loops;
        EXPECT_EQ(handle.IsActive(), !c.ends);
        // Ends the endless tween before seen and completed, which its callbacks refer to, go out
        // of scope. For a finished tween this does nothing.
        handle.Kill();
    }
}

TEST_F(TweenSystemTest, RealTimeTweensRunWhileTheTimeScaleIsZeroAndGameTimeOnesStandStill) {
    float game = 0.0f;
    float real = 0.0f;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; }).SetEase(Ease::Linear);
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; })
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateOn::RealTime);
    Time::setTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 0.5f);
    Time::setTimeScale(0.5f);
    // Half a second of real time is a quarter second of game time at scale 0.5, so the game tween
    // reaches 0.25 while the other one finishes.
    Frames(2);
    EXPECT_EQ(game, 0.25f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenSystemTest, KillStopsWhereItIsWhileCompleteJumpsToTheEndAndCompletesOnce) {
    float killedValue = 0.0f;
    float completedValue = 0.0f;
    int killedCompletions = 0;
    int completions = 0;
    const TweenHandle killed = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { killedValue = v; })
                                   .SetEase(Ease::Linear)
                                   .OnComplete([&] { ++killedCompletions; });
    // Two loops there and back: the end of the last loop is the start value.
    const TweenHandle completed =
        Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { completedValue = v; })
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete([&] { ++completions; });
    Frames(1);
    killed.Kill();
    completed.Complete();
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
    // Both handles are spent by now. A second Complete must not run the completion again, and Kill
    // with true must not complete a tween that was already killed.
    completed.Complete();
    killed.Kill(true);
    Frames(8);
    EXPECT_EQ(killedValue, 0.25f);
    EXPECT_EQ(killedCompletions, 0);
    EXPECT_EQ(completedValue, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, CompletingATweenStillInItsDelayStartsItFirst) {
    std::vector<std::string> calls;
    // Values are recorded as text so that one list shows the order of start, write and completion.
    const TweenHandle handle =
        Tween::Value(0.0f, 3.0f, 1.0f, [&](float v) { calls.push_back(std::to_string(v)); })
            .SetDelay(5.0f)
            .OnStart([&] { calls.push_back("start"); })
            .OnComplete([&] { calls.push_back("complete"); });
    Frames(1);
    // Kill with true completes the tween before ending it. The five-second delay is skipped, but
    // the start callback still runs, followed by a single write of the end value.
    handle.Kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", std::to_string(3.0f), "complete"}));
}

TEST_F(TweenSystemTest, InertHandlesIgnoreEverySetting) {
    const TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    // A default handle refers to no tween; each setter still returns something that can be
    // chained, and the callback is never stored to run.
    none.SetDelay(1).SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); });
    none.Kill();
    none.Complete();

    float value = 0.0f;
    // Lasts one frame, so its handle is stale after the next line.
    const TweenHandle first = Tween::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; });
    Frames(1);
    // The finished tween's slot now holds a new tween; the old handle must not reach it.
    const TweenHandle second = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    first.Kill();
    first.SetDelay(10.0f);
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_GT(value, 0.0f);
}

TEST_F(TweenSystemTest, TheLaterStartedOfTwoTweensOnOneValueWritesLast) {
    // A slow motion easing the time scale down, then a pause taking it to 0: the pause wins
    // in every frame, whichever tween was written to first.
    Tween::Value(1.0f, 0.2f, 1.0f, [](float v) {
        Time::setTimeScale(v);
    }).SetUpdate(UpdateOn::RealTime);
    // Both tweens run on real time because they write the time scale: on game time they would slow
    // themselves down, and this one would stall as it neared 0.
    const TweenHandle pause = Tween::Value(1.0f, 0.0f, 0.5f, [](float v) { Time::setTimeScale(v); })
                                  .SetUpdate(UpdateOn::RealTime)
                                  .SetEase(Ease::Linear);
    // The slow motion writes 0.65 in this frame, 1 - 0.8 * 0.4375, and the pause then overwrites
    // it with 0.5.
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(pause.IsActive());
    Frames(1);
    // At three quarters the slow motion stands at about 0.25. It kept running beneath the pause
    // and needs no restart.
    EXPECT_GT(Time::timeScale(), 0.2f) << "the slow motion takes over once the pause ended";
}

TEST_F(TweenSystemTest, APauseInterruptedByAResumeJumpsToZeroAndRisesFromThere) {
    TweenHandle pauseTween;
    auto setScale = [](float v) { Time::setTimeScale(v); };
    pauseTween = Tween::Value(1.0f, 0.0f, 1.0f, setScale).SetUpdate(UpdateOn::RealTime);
    Frames(1);
    // The default easing has covered 0.4375 of the way, so the scale is about 0.56 when the pause
    // is interrupted.
    const float paused = Time::timeScale();
    EXPECT_GT(paused, 0.0f);
    pauseTween.Kill();
    pauseTween = Tween::Value(0.0f, 1.0f, 1.0f, setScale)
                     .SetUpdate(UpdateOn::RealTime)
                     .SetEase(Ease::Linear);
    Frames(1);
    // The new tween runs from its given start of 0 and ignores the current scale, so the value
    // drops from about 0.56 to 0.25.
    EXPECT_EQ(Time::timeScale(), 0.25f);
    Frames(3);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TweenSystemTest, ASlowMotionChainsItsRecoveryFromTheCompletion) {
    // Down to 0.2 over 1 s, hold 2 s, back to 1 over 1 s, all on real time; a field of view
    // widens at once and narrows when the recovery actually starts.
    TweenHandle slowMo;
    float fieldOfView = 60.0f;
    double narrowedAt = -1.0;
    auto setScale = [](float v) { Time::setTimeScale(v); };
    Tween::Value(60.0f, 120.0f, 0.25f, [&](float v) {
        fieldOfView = v;
    }).SetUpdate(UpdateOn::RealTime);
    // The start value is read when the tween is created, here the normal scale.
    slowMo = Tween::Value(Time::timeScale(), 0.2f, 1.0f, setScale)
                 .SetUpdate(UpdateOn::RealTime)
                 .OnComplete([&] {
                     // Runs when the slowdown has ended, so the scale read here is 0.2. Assigning
                     // slowMo makes the one handle follow whichever tween is current.
                     slowMo = Tween::Value(Time::timeScale(), 1.0f, 1.0f, setScale)
                                  .SetDelay(2.0f)
                                  .SetUpdate(UpdateOn::RealTime)
                                  .OnStart([&] {
                                      narrowedAt = Time::realtimeSinceStartup();
                                      // Created when the delay is over and not when the recovery
                                      // is set up, so it starts from the widened 120.
                                      Tween::Value(fieldOfView, 60.0f, 0.25f, [&](float v) {
                                          fieldOfView = v;
                                      }).SetUpdate(UpdateOn::RealTime);
                                  });
                 });
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 0.2f);
    EXPECT_EQ(fieldOfView, 120.0f);
    // The delay ends exactly with the eighth frame: the start callback runs at 3 s, but no time is
    // left to move the scale.
    Frames(8);  // the 2 s hold
    EXPECT_EQ(Time::timeScale(), 0.2f);
    EXPECT_TRUE(slowMo.IsActive());
    EXPECT_DOUBLE_EQ(narrowedAt, 3.0);
    Frames(1);
    EXPECT_GT(Time::timeScale(), 0.2f);
    // One frame more than the recovery needs.
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(fieldOfView, 60.0f);
    EXPECT_FALSE(slowMo.IsActive());
}

TEST_F(TweenSystemTest, CompleteAllCompletesTheRunningTweensButNotTheOnesTheirCompletionsStart) {
    std::vector<std::string> calls;
    float a = 0.0f;
    float b = 0.0f;
    TweenHandle followUp;
    // A completion that starts a tween like itself: completing "until none is left" would
    // never end.
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnComplete([&] {
        calls.push_back("a");
        followUp = Tween::Value(0.0f, 5.0f, 1.0f, [&](float v) { a = v; }).OnComplete([&] {
            calls.push_back("follow-up");
        });
    });
    // Still in its delay when CompleteAll runs, and counted and completed all the same.
    Tween::Value(0.0f, 2.0f, 1.0f, [&](float v) { b = v; }).SetDelay(3.0f).OnComplete([&] {
        calls.push_back("b");
    });
    Frames(1);
    // Two tweens run at the time of the call. The follow-up begins during it and is neither
    // completed nor counted.
    EXPECT_EQ(Tween::CompleteAll(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_TRUE(followUp.IsActive());
    // The one tween left is the follow-up. It is killed before its first step, so a stays at 1 and
    // never moves toward 5.
    EXPECT_EQ(Tween::KillAll(), 1);
    Frames(8);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenSystemTest, ATweenStartedByACompletionFirstMovesInTheNextFrame) {
    std::vector<float> seen;
    Tween::Value(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] {
        Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    });
    // The first tween ends in this frame and its completion starts the second, which must not use
    // any of the same frame's time.
    Frames(1);
    EXPECT_TRUE(seen.empty());
    Frames(1);
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));
}

// Starts a linear one-second value tween once, from the hook it is told.
class TweenStarter final : public Behaviour {
public:
    enum class From { PhysicsStep, Update, ResumedRoutine };

    // A frame may hold more than one physics step; Begin ignores the calls after the first.
    void FixedUpdate() override {
        if (from == From::PhysicsStep) {
            Begin();
        }
    }
    void Update() override {
        if (from == From::Update) {
            Begin();
        } else if (from == From::ResumedRoutine && !waiting_) {
            // Set before the routine starts, so later updates during the wait do not start another
            // one.
            waiting_ = true;
            StartRoutine(AfterAWait());
        }
    }

    From from = From::Update;
    // Negative until Begin has run. The test loops on it, and Begin uses it as its guard.
    long startedIn = -1;  // the frame of the start
    std::vector<float> seen;

private:
    Routine AfterAWait() {
        // The wait object is a member, so it outlives the suspension as long as the component
        // does.
        co_await wait_;
        Begin();
    }
    void Begin() {
        if (startedIn >= 0) {
            return;
        }
        startedIn = Time::frameCount();
        // The callback holds this, so the component must not be destroyed while the tween could
        // still write. The test lets the tween finish first.
        Tween::Value(0.0f, 1.0f, 1.0f, [this](float v) {
            seen.push_back(v);
        }).SetEase(Ease::Linear);
    }

    bool waiting_ = false;
    WaitForSeconds wait_{0.25f};
};

// The frame time of the frame a tween starts in had passed before it began: counting it would
// end every tween started inside a frame one frame early.
TEST_F(TweenSystemTest, ATweenStartedInsideAFrameFirstMovesInTheNextOneAndEndsOnTime) {
    struct Case {
        const char* name;
        TweenStarter::From from;
    };
    const Case cases[] = {{"physics step", TweenStarter::From::PhysicsStep},
                          {"update", TweenStarter::From::Update},
                          {"resumed routine", TweenStarter::From::ResumedRoutine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* starter = world.CreateGameObject("Starter")->AddComponent<TweenStarter>();
        starter->from = c.from;
        // The number of frames differs by hook; the routine has to sit out its quarter second
        // first.
        while (starter->startedIn < 0) {
            Frames(1);
        }
        EXPECT_TRUE(starter->seen.empty());
        // Taken at the end of the starting frame. Four frames later the difference is exactly 1;
        // counting the starting frame would end the tween after three.
        const double started = Time::time();
        Frames(1);
        EXPECT_EQ(starter->seen, (std::vector<float>{0.25f}));
        Frames(2);
        EXPECT_EQ(starter->seen.back(), 0.75f);
        Frames(1);
        EXPECT_EQ(starter->seen.back(), 1.0f);
        EXPECT_EQ(Time::time() - started, 1.0) << "it ends one second after the frame it began";
        EXPECT_EQ(tweens().activeCount(), 0u);
        world.DestroyImmediate(&starter->gameObject());
    }
}

TEST_F(TweenSystemTest, CallbacksMayKillOrCompleteTheirOwnTween) {
    TweenHandle self;
    int writes = 0;
    int completions = 0;
    // The callback reads self only when it runs in a later frame, by which time the assignment has
    // taken place.
    self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
               ++writes;
               self.Kill();
           }).OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(self.IsActive());

    float value = 0.0f;
    self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) {
               value = v;
               // Completing writes the end value through this same callback, which then calls
               // Complete again; the nested call must not lead to a second completion.
               self.Complete();
           }).OnComplete([&] { ++completions; });
    Frames(3);
    // By itself the tween would have reached only 0.9375 after three frames, so the 1 comes from
    // Complete.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);

    self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++writes; }).OnStart([&] { self.Kill(); });
    Frames(2);
    EXPECT_EQ(writes, 1) << "a tween killed by its start callback writes nothing";
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenSystemTest, KillsAndStartsInsideAStepNeverLetTwoTweensShareAPlace) {
    // A kills b before b's turn and starts c, which takes the place b left: b's old handle
    // must not reach c, and c first moves in the next frame.
    TweenHandle b;
    TweenHandle c;
    std::vector<float> seenB;
    std::vector<float> seenC;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
        // True only in the first write, because b is killed here; without the check each step
        // would start another c.
        if (b.IsActive()) {
            b.Kill();
            c = Tween::Value(10.0f, 20.0f, 1.0f, [&](float v) {
                    seenC.push_back(v);
                }).SetEase(Ease::Linear);
        }
    });
    b = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { seenB.push_back(v); });
    Frames(1);
    EXPECT_TRUE(seenB.empty()) << "killed before its turn in the pass";
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(seenC.empty());
    // Each of these settings would show if it reached c: a different curve, more loops, another
    // clock or an early end. The values below are those of an untouched linear tween.
    b.SetEase(Ease::InQuad).SetLoops(3).SetUpdate(UpdateOn::RealTime).Kill();
    Frames(4);
    EXPECT_EQ(seenC, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));

    // A tween that kills itself inside its own write keeps its place until the write returns,
    // so the tween it starts there gets a place of its own.
    TweenHandle self;
    TweenHandle next;
    std::vector<float> seenNext;
    self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
        // After the kill the callback is still running and uses its captures to start the next
        // tween, so its storage must not be handed out yet.
        self.Kill();
        next = Tween::Value(5.0f, 6.0f, 0.5f, [&](float v) {
                   seenNext.push_back(v);
               }).SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(next.IsActive());
    // One frame more than the half-second tween needs; it writes twice and no more.
    Frames(3);
    EXPECT_EQ(seenNext, (std::vector<float>{5.5f, 6.0f}));
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenSystemTest, APoolThatGrowsInsideAStepKeepsTheSteppingTweensIntact) {
    Tween::SetCapacity(1, 0);
    // Read back instead of assumed to be 1, since the pool may reserve more than it was asked for.
    // The test then fills whatever room there is.
    const std::size_t reserved = tweens().capacity();
    std::vector<float> values(reserved, 0.0f);
    float added = 0.0f;
    bool grown = false;
    for (std::size_t i = 0; i < reserved; ++i) {
        // The index is captured by value, because a reference to the loop variable would dangle by
        // the time the tween steps.
        Tween::Value(0.0f, 1.0f, 1.0f, [&, i](float v) {
            values[i] = v;
            if (!grown) {  // the first write of the first tween fills the pool past its room
                grown = true;
                // Adds as many tweens as the pool had room for, doubling the number. The running
                // callback goes on using its captures after the growth, so they must survive it.
                for (std::size_t k = 0; k < reserved; ++k) {
                    Tween::Value(0.0f, 1.0f, 0.5f, [&](float w) {
                        added = w;
                    }).SetEase(Ease::Linear);
                }
            }
        }).SetEase(Ease::Linear);
    }
    Frames(1);
    EXPECT_GT(tweens().capacity(), reserved);
    // The tweens stepped after the growth have moved by one frame as well: none was skipped and
    // none stepped twice.
    EXPECT_EQ(values, std::vector<float>(reserved, 0.25f));
    EXPECT_EQ(added, 0.0f) << "started in the pass: they first move in the next frame";
    Frames(1);
    EXPECT_EQ(values, std::vector<float>(reserved, 0.5f));
    // The added tweens last half a second, so their first frame already takes them halfway.
    EXPECT_EQ(added, 0.5f);
    Frames(2);
    EXPECT_EQ(values, std::vector<float>(reserved, 1.0f));
    EXPECT_EQ(added, 1.0f);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenSystemTest, ACallbackThatThrowsIsReportedAndTheOtherTweensGoOn) {
    std::vector<std::string> errors;
    ScopedTraceSink sink([&](const nlohmann::json& line) {
        if (line["ev"] == "error") {
            errors.push_back(line["message"]);
        }
    });
    float survivor = 0.0f;
    float thrower = 0.0f;
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) {
        // Recorded before the throw, so the test can see that later steps still arrive.
        thrower = v;
        throw std::runtime_error("bad step");
    }).OnComplete([] { throw OutOfRangeError("index"); });
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { survivor = v; });
    Frames(3);
    EXPECT_EQ(thrower, 1.0f) << "a tween whose step throws still runs to its end";
    EXPECT_EQ(survivor, 1.0f);
    // Two steps of the half-second tween and its completion each report one error. The third frame
    // adds none.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("bad step (in tween"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("argument out of range: index"), std::string::npos) << errors[2];
}

TEST_F(TweenSystemTest, ATweenFiledUnderADestroyedObjectStopsWithoutItsCompletion) {
    GameObject* owner = world.CreateGameObject("owner");
    int completions = 0;
    float value = 0.0f;
    // Filed under the transform, while the test destroys the object that owns it; the tween has to
    // stop with its component.
    const TweenHandle handle = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                                   .SetTarget(owner->transform())
                                   .OnComplete([&] { ++completions; });
    Frames(1);
    const float before = value;
    world.Destroy(owner);
    Frames(1);  // destroyed at the end of this frame, after the tweens moved
    EXPECT_GT(value, before);
    // The last value written. The tween had about half a second left, so the four frames below
    // would show any further write.
    const float atDestroy = value;
    Frames(4);
    EXPECT_EQ(value, atDestroy);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenSystemTest, CompletingOrKillingATargetLeavesOtherTargetsAlone) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    int completions = 0;
    float va = 0.0f;
    float vb = 0.0f;
    auto start = [&](GameObject* target, float& out) {
        // Captures the variable the caller passed, not the parameter itself, so the reference
        // stays good after this lambda returns.
        return Tween::Value(0.0f, 1.0f, 1.0f, [&out](float v) { out = v; })
            .SetTarget(*target)
            .OnComplete([&] { ++completions; });
    };
    start(a, va);
    start(a, va);
    const TweenHandle other = start(b, vb);
    // By default the end values are written and the tweens removed without calling their
    // completions; passing true, as further down, runs them.
    EXPECT_EQ(Tween::Complete(*a), 2);
    EXPECT_EQ(va, 1.0f);
    EXPECT_EQ(completions, 0) << "without callbacks";
    start(a, va);
    EXPECT_EQ(Tween::Complete(*a, true), 1);
    EXPECT_EQ(completions, 1);
    start(a, va);
    EXPECT_EQ(Tween::Kill(*a), 1);
    EXPECT_TRUE(other.IsActive());
    // No frame runs in this test, so any value here could only come from a control call that
    // reached the wrong target.
    EXPECT_EQ(vb, 0.0f);
}

TEST_F(TweenSystemTest, WithinTheReservedCapacityThePoolDoesNotGrow) {
    Tween::SetCapacity(250, 25);
    const std::size_t reserved = tweens().capacity();
    EXPECT_GE(reserved, 250u);
    EXPECT_EQ(tweens().sequenceCapacity(), 25u);
    // A thousand tweens are started in all but at most 250 live at once, so the pool has to reuse
    // the places of finished ones.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 250; ++i) {
            Tween::Value(0.0f, 1.0f, 0.25f, [](float) {});
        }
        Frames(1);
    }
    EXPECT_EQ(tweens().capacity(), reserved);
    for (int i = 0; i < 300; ++i) {
        Tween::Value(0.0f, 1.0f, 0.25f, [](float) {});
    }
    EXPECT_GT(tweens().capacity(), reserved) << "past the capacity the pool grows";
    Frames(1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST(TweenWithoutWorld, StartingThrowsAndControlsDoNothing) {
    // A world left over from another test would make the start below succeed, so this is a
    // precondition and stops the test.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_THROW(Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}), EngineError);
    EXPECT_EQ(Tween::CompleteAll(), 0);
    EXPECT_EQ(Tween::KillAll(), 0);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(TweenWorlds, AWorldMadeWhereAnEndedOneStoodStepsItsOwnTweens) {
    std::optional<World> world;  // the same storage, so the second world has the first's address
    // Holds the memory of each ended world's system, so that the next system lives elsewhere.
    std::vector<std::unique_ptr<char[]>> taken;
    TweenHandle first;
    for (int round = 0; round < 2; ++round) {
        // Constructs the world in place, inside the storage of the optional.
        world.emplace();
        TweenSystem& system = world->System<TweenSystem>();
        float value = 0.0f;
        const TweenHandle handle =
            Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
        EXPECT_EQ(TweenSystem::Running(), &system);
        // In the first round this is a default handle. In the second it belongs to a tween that
        // was still running when its world ended.
        EXPECT_FALSE(first.IsActive()) << "a handle from the ended world reaches nothing";
        // Stepped directly, without frames. A system remembered from the earlier world would leave
        // value at 0.
        system.Advance(0.5f, 0.5f);
        EXPECT_EQ(value, 0.5f);
        EXPECT_TRUE(handle.IsActive());
        first = handle;
        // Drops the running tween together with its world, before the value it writes to goes out
        // of scope.
        world.reset();
        // Allocated after the reset and with the same size, so that it can take the block just
        // freed.
        taken.push_back(std::make_unique<char[]>(sizeof(TweenSystem)));
        EXPECT_EQ(TweenSystem::Running(), nullptr);
    }
}

}  // namespace
}  // namespace sky
