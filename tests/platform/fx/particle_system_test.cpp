/*
 * Runs ParticleSystem components in a world that advances by fixed frames and checks how many
 * particles live, where they are and whether the system still plays. Make builds a system on an
 * inactive object, applies the test's settings and activates it; Frames then moves time on, and
 * the tests read the result from the component. The suites are aliases of one fixture or derive
 * from it, so they share its seed, its frame length and the object made last.
 */
#include "platform/fx/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/vector_math.h"
#include "platform/fx/particle_simulation.h"
#include "platform/platform_world.h"

namespace sky {
namespace {

// A world stepped by a quarter second (exact in binary, so ages land exactly on lifetimes).
class ParticleTest : public ::testing::Test, public test::PlatformWorld {
protected:
    static constexpr float kFrame = 0.25f;

    // kFrame is static, so it can be handed to a base class that is constructed before this one's
    // own members.
    ParticleTest() : PlatformWorld(kFrame) {}
    // Seeds the shared generator before each test, so the draws do not depend on which tests ran
    // earlier.
    void SetUp() override { Random::InitState(7); }

    // Configured while its object is inactive, so that play-on-awake sees the final settings.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) {
        object = world.CreateGameObject("fx");
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        // Equal ends leave no randomness: particles live exactly 1 s, or four frames. Set before
        // configure runs, so that a test can replace it.
        system->startLifetime = {1.0f, 1.0f};
        configure(*system);
        object->SetActive(true);
        return *system;
    }

    // The object of the latest Make call; a second call overwrites the pointer but leaves the
    // earlier object in the world.
    GameObject* object = nullptr;
};

using ParticleEmission = ParticleTest;

TEST_F(ParticleEmission, ABurstEmitsItsCountOnceAndTheParticlesDieAtTheirLifetime) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 20;
        s.duration = 0.5f;
    });
    EXPECT_TRUE(fx.isPlaying());
    Frames(1);
    // The first frame emits particles at age 0, so they are 0.75 s old after four frames and reach
    // 1 s in the fifth.
    EXPECT_EQ(fx.aliveCount(), 20u);
    Frames(3);  // 0.75 s old
    EXPECT_EQ(fx.aliveCount(), 20u);
    // The 0.5 s cycle is over by now, but the system counts as playing until its last particle has
    // died.
    EXPECT_TRUE(fx.isPlaying());
    Frames(1);  // 1 s old: every particle is gone and nothing new was emitted
    EXPECT_EQ(fx.aliveCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
    Frames(8);
    EXPECT_EQ(fx.aliveCount(), 0u);
}

TEST_F(ParticleEmission, TheRateSpreadsParticlesOverTheCycle) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.rateOverTime = 10.0f;
        s.duration = 1.0f;
        s.startLifetime = {5.0f, 5.0f};
    });
    Frames(1);
    // 10 per second over 0.25 s makes 2.5: two particles appear and the half is carried over. Four
    // frames then give exactly 10, where dropping the fractions would give 8.
    EXPECT_EQ(fx.aliveCount(), 2u);
    Frames(3);
    EXPECT_EQ(fx.aliveCount(), 10u);
    // Emission ends with the 1 s cycle, while the 5 s lifetime keeps all ten particles alive.
    EXPECT_FALSE(fx.isEmitting());
    Frames(4);
    EXPECT_EQ(fx.aliveCount(), 10u);
}

TEST_F(ParticleEmission, ALoopingSystemBurstsAtTheStartOfEveryCycle) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 5;
        s.duration = 0.5f;
        s.looping = true;
        s.startLifetime = {10.0f, 10.0f};
    });
    Frames(4);  // cycles begin at 0, 0.5 and 1 s
    // Three bursts of 5; with a lifetime of 10 s none has died, so the counts simply add up.
    EXPECT_EQ(fx.aliveCount(), 15u);
    EXPECT_TRUE(fx.isEmitting());
}

TEST_F(ParticleEmission, StopsAtTheCapacityOfItsPool) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 50;
        s.maxParticles = 10;
    });
    const Particle* pool = nullptr;
    Frames(1);
    EXPECT_EQ(fx.aliveCount(), 10u);
    // Taken while the pool is full. The same address after Emit shows that the surplus particles
    // were dropped without moving the storage.
    pool = fx.particles().data();
    fx.Emit(5);
    EXPECT_EQ(fx.aliveCount(), 10u);
    EXPECT_EQ(fx.particles().data(), pool);
}

TEST_F(ParticleEmission, PlayDoesNotRestartASystemThatIsStillEmitting) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 4;
        s.duration = 1.0f;
        s.startLifetime = {5.0f, 5.0f};
    });
    Frames(1);
    // Falls inside the 1 s cycle, so it has no effect: a restart would have produced a second
    // burst of 4.
    fx.Play();
    Frames(1);
    EXPECT_EQ(fx.aliveCount(), 4u);
    Frames(3);  // the cycle is over; Play now starts a new one
    fx.Play();
    Frames(1);
    // The first 4 particles are still within their 5 s lifetime, so the new burst brings the count
    // to 8.
    EXPECT_EQ(fx.aliveCount(), 8u);
}

TEST_F(ParticleEmission, SeededRunsRepeat) {
    auto run = [this] {
        // Reseeding inside the lambda gives both runs the same sequence of draws; their positions
        // are then compared exactly, without a tolerance.
        Random::InitState(42);
        ParticleSystem& fx = Make([](ParticleSystem& s) {
            s.burstCount = 8;
            s.shape = ParticleShape::Sphere;
            s.shapeRadius = 1.0f;
            s.startSpeed = {1.0f, 3.0f};
        });
        Frames(2);
        std::vector<Vector3> positions;
        for (const Particle& particle : fx.particles()) {
            positions.push_back(particle.position);
        }
        return positions;
    };
    const std::vector<Vector3> first = run();
    EXPECT_EQ(run(), first);
}

using ParticlePlayback = ParticleTest;

TEST_F(ParticlePlayback, StopEndsTheEmissionAndLetsTheParticlesLiveOut) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.rateOverTime = 8.0f;
        s.looping = true;
    });
    Frames(2);
    fx.Stop();
    // After Stop the system no longer counts as playing even though particles are alive, unlike
    // one whose cycle has run out by itself.
    EXPECT_FALSE(fx.isPlaying());
    const std::size_t alive = fx.aliveCount();
    // 8 per second makes 2 particles a frame, so two frames give 4.
    EXPECT_EQ(alive, 4u);
    Frames(1);
    EXPECT_LE(fx.aliveCount(), alive);
    EXPECT_GT(fx.aliveCount(), 0u);
    // Five frames since Stop are 1.25 s, longer than the 1 s that even the youngest particle has
    // to live.
    Frames(4);
    EXPECT_EQ(fx.aliveCount(), 0u);

    fx.Play();
    Frames(2);
    // With true the particles are removed at once, with no frame in between.
    fx.Stop(true);
    EXPECT_EQ(fx.aliveCount(), 0u);
}

TEST_F(ParticlePlayback, PlayOnAwakePlaysEachTimeTheObjectBecomesActive) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 3;
        s.duration = 0.25f;
    });
    Frames(1);
    ASSERT_EQ(fx.aliveCount(), 3u);
    object->SetActive(false);
    EXPECT_EQ(fx.aliveCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
    // An inactive system also leaves the simulation's list, so it is not stepped until it is
    // active again.
    EXPECT_TRUE(world.System<ParticleSimulation>().systems().empty());
    object->SetActive(true);
    EXPECT_TRUE(fx.isPlaying());
    Frames(1);
    EXPECT_EQ(fx.aliveCount(), 3u);
}

TEST_F(ParticlePlayback, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 3;
        s.playOnAwake = false;
    });
    Frames(2);
    EXPECT_EQ(fx.aliveCount(), 0u);
    fx.Play();
    Frames(1);
    EXPECT_EQ(fx.aliveCount(), 3u);
}

// What is left of the object after the stop action has run; stillActive is read only if the object
// still exists.
struct StopActionCase {
    ParticleStopAction action;
    bool stillExists;
    bool stillActive;
};

class ParticleStopActions : public ParticleTest,
                            public ::testing::WithParamInterface<StopActionCase> {};

TEST_P(ParticleStopActions, RunOnceTheLastParticleHasDied) {
    Make([](ParticleSystem& s) {
        s.burstCount = 2;
        s.duration = 0.25f;
        s.stopAction = GetParam().action;
    });
    // A Ref turns false once its object is destroyed, whereas the raw pointer in the fixture would
    // dangle.
    const Ref<GameObject> handle = object;
    // The emission ended long ago, but the particles are only 0.75 s old; the action has to wait
    // for the fifth frame, in which they die.
    Frames(4);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->activeSelf());
    Frames(1);
    EXPECT_EQ(static_cast<bool>(handle), GetParam().stillExists);
    if (handle) {
        EXPECT_EQ(handle->activeSelf(), GetParam().stillActive);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ParticleStopActions,
                         ::testing::Values(StopActionCase{ParticleStopAction::None, true, true},
                                           StopActionCase{ParticleStopAction::Disable, true, false},
                                           StopActionCase{ParticleStopAction::Destroy, false,
                                                          false}));

using ParticleMotion = ParticleTest;

TEST_F(ParticleMotion, FliesAlongTheTurnedShapeFallsAndFadesOverItsLife) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 1;
        // An opening angle of 0 sends the particle exactly along the axis, so its path can be
        // calculated.
        s.shapeAngle = 0.0f;
        s.shapeRotation = {-90.0f, 0.0f, 0.0f};  // the cone points up
        s.startSpeed = {4.0f, 4.0f};
        s.startSize = {1.0f, 1.0f};
        s.sizeOverLifetime = 3.0f;
        s.startColor = {1, 0, 0, 1};
        s.endColor = {0, 0, 1, 0};
        s.gravityModifier = 1.0f;
    });
    // Moved before the first frame, so the burst starts from the new position.
    object->transform().SetPosition({1, 0, 0});
    Frames(1);
    ASSERT_EQ(fx.aliveCount(), 1u);
    // The frame that emits a particle does not move it yet.
    EXPECT_LT(mathf::Distance(fx.particles()[0].position, {1, 0, 0}), 1e-5f);
    Frames(2);
    const Particle& particle = fx.particles()[0];
    // Two steps: v = 4 - 9.81 * 0.25, then 4 - 9.81 * 0.5, each moving a quarter second.
    const float rise = (4.0f - 9.81f * 0.25f) * 0.25f + (4.0f - 9.81f * 0.5f) * 0.25f;
    // The velocities are 1.5475 and -0.905, so the rise is 0.3869 - 0.2263 = 0.1606. Gravity
    // changes the velocity before the position moves.
    EXPECT_NEAR(particle.position.y, rise, 1e-4f);
    EXPECT_NEAR(particle.position.x, 1.0f, 1e-4f);
    // At 0.5 s of a 1 s life the size factor is halfway from 1 to 3, and each colour channel is
    // halfway between start and end.
    EXPECT_FLOAT_EQ(particle.size, 2.0f);
    EXPECT_EQ(particle.color, (Color{0.5f, 0.0f, 0.5f, 0.5f}));
}

struct SpaceCase {
    ParticleSpace space;
    float expectedX;  // of a resting particle after its emitter moved 3 along x
};

class ParticleSpaces : public ParticleTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpaces, DecideWhetherParticlesFollowTheirEmitter) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.burstCount = 1;
        // With no speed of its own, the particle can change place only through its emitter.
        s.startSpeed = {0.0f, 0.0f};
        s.simulationSpace = GetParam().space;
    });
    Frames(1);
    object->transform().SetPosition({3, 0, 0});
    Frames(1);
    ASSERT_EQ(fx.aliveCount(), 1u);
    // Positions are reported in world coordinates for both spaces: a World particle stays at 0, a
    // Local one is carried along to 3.
    EXPECT_FLOAT_EQ(fx.particles()[0].position.x, GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpaces,
                         ::testing::Values(SpaceCase{ParticleSpace::World, 0.0f},
                                           SpaceCase{ParticleSpace::Local, 3.0f}));

}  // namespace
}  // namespace sky
