// The effect templates under assets/templates/effects: every field they set is a field of
// ParticleSystem with a value of the right kind, and each effect, copied into a world, shows
// particles and (unless it loops) ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/random.h"
#include "platform/data/assets.h"
#include "platform/fx/particle_system.h"
#include "platform/platform_world.h"

namespace sky {
namespace {

// Effects load through the asset database, so an unknown field or a value of the wrong kind
// fails with its file and place.
const GameObject& LoadEffect(const char* name) {
    return Assets::Get().LoadTemplate(std::string("templates/effects/") + name);
}

// Frames of 1/30 s.
class EffectTemplates : public ::testing::TestWithParam<const char*>, public test::PlatformWorld {
protected:
    EffectTemplates() : PlatformWorld(1.0f / 30.0f) {}
};

TEST_P(EffectTemplates, ReadAsParticleSystemsThatShowParticlesAndEnd) {
    const GameObject* effect = nullptr;
    ASSERT_NO_THROW(effect = &LoadEffect(GetParam()));

    Random::InitState(1);
    GameObject* copy = world.Instantiate(*effect, Vector3{0, 2, 0}, kQuaternionIdentity);
    const Ref<GameObject> handle = copy;
    std::vector<ParticleSystem*> systems;
    copy->GetComponentsInChildren<ParticleSystem>(systems, true);
    ASSERT_FALSE(systems.empty());
    bool loops = false;
    for (ParticleSystem* system : systems) {
        loops = loops || system->looping;
        if (!system->playOnAwake) {
            system->Play();
        }
    }
    std::size_t most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        if (handle) {
            std::size_t alive = 0;
            for (ParticleSystem* system : systems) {
                alive += system->aliveCount();
            }
            most = std::max(most, alive);
        }
    }
    EXPECT_GT(most, 0u);
    if (loops || !handle) {
        return;
    }
    // Two seconds are enough for every one-shot effect to be over.
    for (ParticleSystem* system : systems) {
        EXPECT_FALSE(system->isPlaying());
        EXPECT_EQ(system->aliveCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTemplates,
                         ::testing::Values("explosion.json", "smoke.json", "hit_spark.json",
                                           "muzzle_flash.json", "sad_puff.json", "glow.json",
                                           "rescue_sparkle.json"));

TEST(EffectTemplateCopies, ThatDestroyThemselvesAreGoneWhenTheyEnd) {
    for (const char* name : {"explosion.json", "rescue_sparkle.json"}) {
        const GameObject* effect = &LoadEffect(name);
        test::PlatformWorld stage(1.0f / 30.0f);
        const Ref<GameObject> copy = stage.world.Instantiate(*effect);
        for (int frame = 0; frame < 90 && copy; ++frame) {
            stage.Frames(1);
        }
        EXPECT_FALSE(copy) << name;
    }
}

}  // namespace
}  // namespace sky
