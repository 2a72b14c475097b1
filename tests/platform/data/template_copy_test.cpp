#include "platform/data/template_copy.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky::test {
namespace {

// What a copy of level01 must hold: references inside it point into the copy, references to
// templates at the shared template.
void ExpectPointsIntoItself(const GameObject& copy, const GameObject& original,
                            const GameObject& barrelTemplate) {
    const auto* zoo = copy.Find("Player")->GetComponent<FieldZoo>();
    EXPECT_EQ(zoo->target.Get(), copy.Find("T1/Barrel/Nozzle"));
    EXPECT_NE(zoo->target.Get(), original.Find("T1/Barrel/Nozzle"));
    EXPECT_EQ(zoo->probe.Get(), copy.Find("Player")->GetComponent<Probe>());
    EXPECT_EQ(zoo->spawn.Get(), &barrelTemplate);
    EXPECT_EQ(copy.Find("T2/Barrel")->GetComponent<Gun>()->muzzle.Get(),
              copy.Find("T2/Barrel/Muzzle"));
    ASSERT_EQ(zoo->onClick.bindings().size(), 2u);
    EXPECT_EQ(zoo->onClick.bindings()[0].target.Get(), copy.Find("Player")->GetComponent<Probe>());
}

TEST_F(DataTest, ACopiedLevelPointsIntoItselfAndKeepsItsTemplates) {
    const GameObject& level = assets.LoadTemplate("levels/level01.json");
    const GameObject& barrel = assets.LoadTemplate("templates/barrel.json");
    auto copy = CopyTemplateTree(level);
    ExpectPointsIntoItself(*copy, level, barrel);
}

TEST_F(DataTest, ATemplateThatSpawnsItselfKeepsPointingAtTheTemplate) {
    const GameObject& spawner = assets.LoadTemplate("templates/spawner.json");
    EXPECT_EQ(spawner.GetComponent<FieldZoo>()->spawn.Get(), &spawner);
    auto copy = CopyTemplateTree(spawner);
    EXPECT_EQ(copy->GetComponent<FieldZoo>()->spawn.Get(), &spawner);
}

TEST_F(DataTest, AnInstantiatedLevelPointsIntoItselfAndKeepsItsTemplates) {
    // World::Instantiate copies components made by TypeInfo::Create, which cannot yet set the
    // type of what it makes; until it can, such copies cannot be remapped.
    if (TypeOf<Gun>()->Create()->type() == nullptr) {
        GTEST_SKIP() << "TypeInfo::Create leaves the component's type unset";
    }
    const GameObject& level = assets.LoadTemplate("levels/level01.json");
    const GameObject& barrel = assets.LoadTemplate("templates/barrel.json");
    World world;
    GameObject* copy = world.Instantiate(level);
    ExpectPointsIntoItself(*copy, level, barrel);
    EXPECT_TRUE(copy->Find("Player")->GetComponent<FieldZoo>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace sky::test
