/*
 * Drives a world frame by frame to check its clock, its fixed steps, scene loading and the moment
 * a new system begins to run. Time is read through static calls that follow the current world's
 * clock, so each test makes its world first and then steps it. StepCounter and CountingSystem only
 * count their calls, which lets the tests compare counts after a known number of steps.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

class StepCounter : public Behaviour {
public:
    void FixedUpdate() override {
        ++fixedSteps;
        // Checked in every fixed step: inside FixedUpdate the delta is the fixed step, not the
        // length of the frame.
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    int fixedSteps = 0;
};
}  // namespace

void RegisterWorldStepTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/platform/scene/world_step_test")) {
        return;
    }
    registry.Declare<StepCounter, Behaviour>("TestStepCounter");
}

namespace {

TEST(FrameLoop, FixedStepsFollowTheScaledClock) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s is one real second; fixed step 0.02 s of game time.
    const Case cases[] = {{0.0f, 60, 0}, {0.5f, 60, 25}, {1.0f, 60, 50}, {2.0f, 60, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        World world;
        auto* counter = world.CreateGameObject("a")->AddComponent<StepCounter>();
        world.Step(0.0f);  // runs Start, so the counter is on the fixed list
        // Must follow the creation of the world, which brings a fresh clock of its own.
        Time::setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) {
            world.Step(1.0f / 60.0f);
        }
        // At scale 0.5, one real second is 0.5 s of game time, and 0.5 / 0.02 gives 25 steps.
        // Summing 1/60 in floats can land just before or after a step, hence the tolerance of one.
        EXPECT_NEAR(counter->fixedSteps, c.expectedSteps, 1);
        EXPECT_NEAR(Time::time(), c.timeScale, 1e-4);
        EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    }
}

TEST(FrameLoop, ALongFrameIsCappedBeforeScaling) {
    World world;
    world.Step(2.0f);
    // The 2 s frame counts as a third of a second of game time, while the unscaled delta keeps the
    // full 2 s.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(Scenes, ALoadReplacesSceneObjectsButKeepsSurvivors) {
    World world;
    int built = 0;
    world.RegisterScene("logo", [&](World& w) { w.CreateGameObject("logo root"); });
    world.RegisterScene("game", [&](World& w) {
        ++built;
        w.CreateGameObject("game root");
    });
    world.SetBuildOrder({"logo", "game"});
    world.LoadScene("logo");
    world.CreateGameObject("pool")->DontDestroyOnLoad();
    Ref<GameObject> logoRoot = world.Find("logo root");
    // The build order puts "game" right after "logo", so the next index loads it.
    world.LoadScene(world.activeSceneBuildIndex() + 1);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(logoRoot.IsEmpty());
    EXPECT_NE(world.Find("pool"), nullptr);
    EXPECT_NE(world.Find("game root"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "game");
    EXPECT_THROW(world.LoadScene("missing"), MissingKeyError);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

class CountingSystem : public WorldSystem {
public:
    explicit CountingSystem(World&) {}
    int order() const override { return 20; }
    void AfterUpdate() override { ++runs; }
    int runs = 0;
};

class FirstSystem : public WorldSystem {
public:
    explicit FirstSystem(World& world) : world_(world) {}
    // Creates the system on the first run. Later runs get the same instance, so its count is kept.
    int order() const override { return 1; }
    // Creating another system while the systems run must not disturb the running loop.
    void AfterUpdate() override { world_.System<CountingSystem>(); }

private:
    World& world_;
};

TEST(FrameLoop, ASystemCreatedWhileSystemsRunJoinsForTheNextPhase) {
    World world;
    world.System<FirstSystem>();
    world.Step(0.02f);
    auto& counting = world.System<CountingSystem>();
    // The system was created during the AfterUpdate pass of the first step, and that pass did not
    // pick it up.
    EXPECT_EQ(counting.runs, 0);
    world.Step(0.02f);
    EXPECT_EQ(counting.runs, 1);
}

}  // namespace
}  // namespace sky
