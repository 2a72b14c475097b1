// The effect templates under assets/templates/effects: every field they set is a field of
// ParticleSystem with a value of the right kind, and each effect, copied into a world, shows
// particles and (unless it loops) ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/data/type_registry.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

class FailingContext final : public ReadContext {
  public:
    explicit FailingContext(std::string place) : place_(std::move(place)) {}
    [[noreturn]] void Fail(const std::string& message) override {
        throw DataError("effect template", place_, message);
    }
    void ReadReference(const nlohmann::json&, ObjectId&, bool (*)(Object*), const char*) override {
        Fail("effects hold no references");
    }

  private:
    std::string place_;
};

// Just enough of the template format for effects: names, particle systems and children.
std::unique_ptr<GameObject> BuildEffect(const nlohmann::json& node) {
    auto object = GameObject::CreateTemplate(node.at("name").get<std::string>());
    const TypeInfo* type = TypeOf<ParticleSystem>();
    for (const nlohmann::json& entry : node.at("components")) {
        EXPECT_EQ(entry.at("type"), "ParticleSystem");
        Component* component = object->AddComponent(type->Create());
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") {
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                ADD_FAILURE() << object->name() << ": no field " << key;
                continue;
            }
            FailingContext context(object->name() + "/" + key);
            field->Read(type->cast(component), value, context);
        }
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
        object->AdoptChild(BuildEffect(child));
    }
    return object;
}

class EffectTemplates : public ::testing::TestWithParam<const char*> {};

TEST_P(EffectTemplates, ReadAsParticleSystemsThatShowParticlesAndEnd) {
    const auto path = std::filesystem::path(SKYHOOK_ASSETS_DIR) / "templates/effects" / GetParam();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const std::unique_ptr<GameObject> effect = BuildEffect(nlohmann::json::parse(in));

    Random::InitState(1);
    World world;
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
        world.Step(1.0f / 30.0f);
        if (handle) {
            std::size_t alive = 0;
            for (ParticleSystem* system : systems)
                alive += system->aliveCount();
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
        std::ifstream in(std::filesystem::path(SKYHOOK_ASSETS_DIR) / "templates/effects" / name);
        const std::unique_ptr<GameObject> effect = BuildEffect(nlohmann::json::parse(in));
        World world;
        const Ref<GameObject> copy = world.Instantiate(*effect);
        for (int frame = 0; frame < 90 && copy; ++frame) {
            world.Step(1.0f / 30.0f);
        }
        EXPECT_FALSE(copy) << name;
    }
}

}  // namespace
}  // namespace sky
