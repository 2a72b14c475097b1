/*
 * Runs coroutines on a component in a small test world and checks when they resume, what stops
 * them and what an error does to them. Each routine notes the current frame number in its host, so
 * a test starts one, plays a number of frames and compares the list. A routine runs up to its
 * first wait inside StartRoutine, before frame 0 is played, and the later steps run as frames go
 * by.
 */
#include "platform/routine/routine_scheduler.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/platform_world.h"

namespace sky {
namespace {

// Records the frame at which each step of a routine runs.
class Host : public Behaviour {
public:
    std::vector<long> frames;

    // The same wait object is awaited twice, so each await has to count its time afresh from the
    // moment it begins.
    Routine GameWait(float seconds) {
        frames.push_back(Time::frameCount());
        WaitForSeconds wait(seconds);
        co_await wait;
        frames.push_back(Time::frameCount());
        co_await wait;
        frames.push_back(Time::frameCount());
    }
    Routine RealWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            frames.push_back(Time::frameCount());
        }
    }
    Routine Failing() {
        // Waits first, so the error is raised while the frames run and not inside StartRoutine.
        co_await NextFrame{};
        throw MissingKeyError("Money");
    }
};
}  // namespace

void RegisterRoutineSchedulerTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/platform/routine/routine_scheduler_test")) {
        return;
    }
    registry.Declare<Host, Behaviour>("TestRoutineHost");
}

namespace {

// Frames of an eighth of a second: exact in binary, so the clock lands on the waits' ends.
class Routines : public ::testing::Test, public test::PlatformWorld {
protected:
    Routines() : PlatformWorld(0.125f) {}
    void SetUp() override { host = world.CreateGameObject("host")->AddComponent<Host>(); }
    Host* host = nullptr;
};

TEST_F(Routines, GameTimeWaitsResumeOnTheFrameTheirTimeIsReachedAndFollowTheScale) {
    host->StartRoutine(host->GameWait(0.25f));
    Frames(5);
    // Started before frame 0; the clock reads 0.25 at frame 1 and 0.5 at frame 3.
    EXPECT_EQ(host->frames, (std::vector<long>{0, 1, 3}));

    host->frames.clear();
    // With game time stopped even a short wait does not end, so only the entry made at the start
    // appears.
    Time::setTimeScale(0.0f);
    host->StartRoutine(host->GameWait(0.1f));
    Frames(5);
    EXPECT_EQ(host->frames.size(), 1u);
}

TEST_F(Routines, RealTimeWaitsIgnoreTheTimeScale) {
    Time::setTimeScale(0.0f);
    // Three frames of 0.125 make 0.375, so the wait ends on the third frame, number 2.
    host->StartRoutine(host->RealWait(0.375f));
    Frames(4);
    EXPECT_EQ(host->frames, (std::vector<long>{2}));
}

TEST_F(Routines, AZeroWaitStillResumesOnALaterFrame) {
    host->StartRoutine(host->GameWait(0.0f));
    Frames(3);
    EXPECT_EQ(host->frames, (std::vector<long>{0, 1, 2}));
}

TEST_F(Routines, StopWithTheirHostAndByHandle) {
    RoutineHandle handle = host->StartRoutine(host->Forever());
    auto& scheduler = world.System<RoutineScheduler>();
    Frames(3);
    // Frames 0, 1 and 2 are played, but a NextFrame awaited before frame 0 first resumes on frame
    // 1.
    EXPECT_EQ(host->frames.size(), 2u);
    host->StopRoutine(handle);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    host->StopRoutine(handle);  // an inert handle is safe

    host->StartRoutine(host->Forever());
    // Switching the object off ends the routine for good; switching it on again does not revive
    // it, so a new one is started for the destroy check.
    host->gameObject().SetActive(false);
    EXPECT_EQ(scheduler.runningCount(), 0u);
    host->gameObject().SetActive(true);
    host->StartRoutine(host->Forever());
    world.DestroyImmediate(&host->gameObject());
    EXPECT_EQ(scheduler.runningCount(), 0u);
    Frames(1);
}

TEST_F(Routines, AnErrorEndsOnlyThatRoutine) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    host->StartRoutine(host->Failing());
    // Started after the failing routine, so its two entries show that the error did not cut the
    // others short.
    host->StartRoutine(host->Forever());
    Frames(3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing key: Money"), std::string::npos);
    EXPECT_EQ(host->frames.size(), 2u);
    EXPECT_EQ(world.System<RoutineScheduler>().runningCount(), 1u);
}

TEST_F(Routines, CannotStartOnAnInactiveHost) {
    // The object stays active here; disabling the component alone is enough to refuse the start.
    host->SetEnabled(false);
    EXPECT_THROW(host->StartRoutine(host->Forever()), EngineError);
}

}  // namespace
}  // namespace sky
