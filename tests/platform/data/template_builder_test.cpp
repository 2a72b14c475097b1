#include "platform/data/template_builder.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"

namespace sky::test {
namespace {

TEST_F(DataTest, ANestedTemplateTakesOverridesTwoLevelsDeep) {
    const GameObject& level = assets.LoadTemplate("levels/level01.json");
    const GameObject* t1 = level.Find("T1");
    const GameObject* t2 = level.Find("T2");
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t1->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(t1->tag(), "Enemy");
    EXPECT_EQ(t1->layer(), 10);

    // The turret changes the barrel's fireDelay; the level changes the ammo of T1's barrel only.
    const Gun* gun1 = t1->Find("Barrel")->GetComponent<Gun>();
    const Gun* gun2 = t2->Find("Barrel")->GetComponent<Gun>();
    EXPECT_EQ(gun1->fireDelay, 0.5f);
    EXPECT_EQ(gun1->ammo, 7);
    EXPECT_EQ(gun2->fireDelay, 0.5f);
    EXPECT_EQ(gun2->ammo, 10);
    EXPECT_EQ(t1->Find("Barrel")->transform().localPosition(), Vector3(0, 1, 0));

    // Each copy's own reference points at its own muzzle, renamed and switched off in T1.
    const GameObject* nozzle = t1->Find("Barrel/Nozzle");
    ASSERT_NE(nozzle, nullptr);
    EXPECT_FALSE(nozzle->activeSelf());
    EXPECT_EQ(gun1->muzzle.Get(), nozzle);
    EXPECT_EQ(gun2->muzzle.Get(), t2->Find("Barrel/Muzzle"));

    // The shared templates keep their own values.
    const GameObject& barrel = assets.LoadTemplate("templates/barrel.json");
    EXPECT_EQ(barrel.GetComponent<Gun>()->fireDelay, 1.0f);
    EXPECT_EQ(barrel.GetComponent<Gun>()->muzzle.Get(), barrel.Find("Muzzle"));
    const GameObject& turret = assets.LoadTemplate("templates/turret.json");
    EXPECT_EQ(turret.Find("Barrel")->GetComponent<Gun>()->ammo, 10);
}

TEST_F(DataTest, ObjectsTakeTheirNameTagLayerActiveFlagAndTransform) {
    auto tree = assets.BuildFromText(R"({
        "children": [{"name": "Crate", "tag": "Hostage", "layer": "Ground", "active": false,
                      "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
                      "components": [{"type": "Gun", "enabled": false}]},
                     {}]})",
                                     "levels/crates.json");
    EXPECT_EQ(tree->name(), "crates");
    const GameObject& crate = tree->child(0);
    EXPECT_EQ(crate.name(), "Crate");
    EXPECT_EQ(crate.tag(), "Hostage");
    EXPECT_EQ(crate.layer(), 8);
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_EQ(crate.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(crate.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(crate.GetComponent<Gun>()->enabled());
    EXPECT_EQ(tree->child(1).name(), "GameObject");
    EXPECT_EQ(tree->child(1).tag(), "Untagged");
}

TEST_F(DataTest, ANestedTemplateCanGainComponentsAndChildren) {
    auto tree = assets.BuildFromText(R"({"children": [{
        "template": "templates/barrel.json",
        "addComponents": [{"type": "Needy", "target": {"ref": "Barrel/Muzzle"}}],
        "children": [{"name": "Sight"}]}]})",
                                     "level.json");
    const GameObject& barrel = tree->child(0);
    ASSERT_NE(barrel.GetComponent<Needy>(), nullptr);
    EXPECT_EQ(barrel.GetComponent<Needy>()->target.Get(), barrel.Find("Muzzle"));
    ASSERT_EQ(barrel.childCount(), 2u);
    EXPECT_EQ(barrel.child(1).name(), "Sight");
}

TEST_F(DataTest, AnOverrideCannotReachWhatTheSameFileAdds) {
    const std::string message = BuildError(R"({"children": [{
        "template": "templates/barrel.json",
        "children": [{"name": "Sight"}],
        "overrides": {"Sight": {"active": false}}}]})");
    EXPECT_EQ(message,
              "level.json: /children/0/overrides/Sight: no object at \"Sight\" in "
              "templates/barrel.json");
}

TEST_F(DataTest, ObjectsNestedTooDeeplyAreRefused) {
    std::string text = R"({"name": "Root")";
    for (int i = 0; i < 200; ++i) {
        text += R"(, "children": [{"name": "n")";
    }
    for (int i = 0; i < 200; ++i) {
        text += "}]";
    }
    text += "}";
    EXPECT_NE(BuildError(text).find("objects nested more than 128 deep"), std::string::npos);
}

}  // namespace
}  // namespace sky::test
