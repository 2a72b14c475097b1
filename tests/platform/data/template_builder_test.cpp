/*
 * Checks how level and template JSON becomes a tree of game objects: nested templates with their
 * overrides and additions, the defaults of plain objects, and the errors for bad input. Some tests
 * load files through the fixture's assets, where a loaded template is a shared tree, and others
 * build from text given in the test. For bad text, BuildError gives one message to compare, while
 * AllProblems gathers everything reported for one file.
 */
#include "platform/data/template_builder.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"

namespace sky::test {
namespace {

TEST_F(DataTest, ANestedTemplateTakesOverridesTwoLevelsDeep) {
    // The level nests the turret as T1 and T2, and the turret nests the barrel, so values for one
    // Gun can come from three files.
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
    // Both turrets show 0.5 from the turret file, but ammo differs: 7 in T1 from the level, 10 in
    // T2 from the barrel itself.
    EXPECT_EQ(gun1->fireDelay, 0.5f);
    EXPECT_EQ(gun1->ammo, 7);
    EXPECT_EQ(gun2->fireDelay, 0.5f);
    EXPECT_EQ(gun2->ammo, 10);
    EXPECT_EQ(t1->Find("Barrel")->transform().localPosition(), Vector3(0, 1, 0));

    // Each copy's own reference points at its own muzzle, renamed and switched off in T1.
    const GameObject* nozzle = t1->Find("Barrel/Nozzle");
    ASSERT_NE(nozzle, nullptr);
    EXPECT_FALSE(nozzle->activeSelf());
    // The reference holds the object and not its path, so renaming Muzzle to Nozzle in T1 does not
    // break it.
    EXPECT_EQ(gun1->muzzle.Get(), nozzle);
    EXPECT_EQ(gun2->muzzle.Get(), t2->Find("Barrel/Muzzle"));

    // The shared templates keep their own values.
    const GameObject& barrel = assets.LoadTemplate("templates/barrel.json");
    // An override written through to the shared tree instead of a copy would show here, as 0.5 for
    // fireDelay or, in the turret below, 7 for ammo.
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
    // The root has no "name", so it takes the file's name without folder and extension:
    // levels/crates.json gives "crates".
    EXPECT_EQ(tree->name(), "crates");
    const GameObject& crate = tree->child(0);
    EXPECT_EQ(crate.name(), "Crate");
    EXPECT_EQ(crate.tag(), "Hostage");
    // The layer is written by name and read back as its number.
    EXPECT_EQ(crate.layer(), 8);
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_EQ(crate.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(crate.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(crate.GetComponent<Gun>()->enabled());
    // The second child is an empty object, so these are the defaults. Unlike the root, it does not
    // take the file's name.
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
    // The added component's reference is a path from the root of the file that adds it, hence
    // "Barrel/Muzzle" there and plain "Muzzle" when searching from the barrel.
    EXPECT_EQ(barrel.GetComponent<Needy>()->target.Get(), barrel.Find("Muzzle"));
    // The template's own Muzzle stays child 0 and the added Sight comes after it.
    ASSERT_EQ(barrel.childCount(), 2u);
    EXPECT_EQ(barrel.child(1).name(), "Sight");
}

TEST_F(DataTest, AnOverrideCannotReachWhatTheSameFileAdds) {
    const std::string message = BuildError(R"({"children": [{
        "template": "templates/barrel.json",
        "children": [{"name": "Sight"}],
        "overrides": {"Sight": {"active": false}}}]})");
    // Override paths are looked up in the template alone, so the message ends with the template's
    // path and not the level's.
    EXPECT_EQ(message,
              "level.json: /children/0/overrides/Sight: no object at \"Sight\" in "
              "templates/barrel.json");
}

TEST_F(DataTest, ObjectsNestedTooDeeplyAreRefused) {
    // Root and 200 objects inside it make 201 levels, past the limit of 128.
    std::string text = R"({"name": "Root")";
    for (int i = 0; i < 200; ++i) {
        text += R"(, "children": [{"name": "n")";
    }
    // Closes each object and its array, innermost first; the last brace closes Root. The text must
    // be valid JSON, or a parse error would hide the nesting error.
    for (int i = 0; i < 200; ++i) {
        text += "}]";
    }
    text += "}";
    EXPECT_NE(BuildError(text).find("objects nested more than 128 deep"), std::string::npos);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Returns the messages in the order they were reported, or an empty list when the text builds. A
// single DataError becomes a list of one.
std::vector<std::string> AllProblems(Assets& assets, const std::string& text) {
    std::vector<std::string> messages;
    try {
        (void)assets.BuildFromText(text, "level.json");
    } catch (const DataErrorList& list) {
        for (const DataError& error : list.all()) {
            // The text is copied into a string because the caught error does not outlive its
            // handler.
            messages.emplace_back(error.what());
        }
    } catch (const DataError& error) {
        messages.emplace_back(error.what());
    }
    return messages;
}

TEST_F(DataTest, AFileIsReadOnPastEachBadPieceAndReportsEveryProblem) {
    // The valid parts, ammo 3 and the object Fine, add no message. The unresolved reference to
    // Missing is reported along with the errors in keys and values.
    EXPECT_EQ(AllProblems(assets, R"({"nmae": "Level", "children": [
        {"components": [{"type": "Gun", "fireDelay": "fast", "ammo": 3, "amo": 4},
                        {"type": "Gunn"}]},
        {"tag": "Nope", "components": [{"type": "Gun", "muzzle": {"ref": "Missing"}}]},
        {"name": "Fine"}]})"),
              (std::vector<std::string>{
                  "level.json: /nmae: unknown key \"nmae\" of an object; did you mean \"name\"?",
                  // The keys of an object are read in name order.
                  std::string("level.json: /children/0/components/0/amo: unknown field "
                              "\"amo\" of Gun; did you mean \"ammo\"?"),
                  "level.json: /children/0/components/0/fireDelay: expected a number",
                  std::string("level.json: /children/0/components/1/type: unknown component "
                              "type \"Gunn\"; did you mean \"Gun\"?"),
                  "level.json: /children/1/tag: unknown tag \"Nope\"",
                  "level.json: /children/1/components/0/muzzle: no object at \"Missing\""}));
    EXPECT_EQ(assets.loadedCount(), 0u) << "nothing of a refused file stays cached";
}

TEST_F(DataTest, AnIncludedTemplatesProblemEndsTheFileAfterWhatCameBefore) {
    // A bad component is noted and reading goes on, but a failing include ends it, so there are
    // two messages and not three.
    EXPECT_EQ(AllProblems(assets, R"({"children": [
        {"components": [{"type": "Gunn"}]},
        {"template": "templates/cycle_a.json"},
        {"components": [{"type": "Gunn"}]}]})")
                  .size(),
              2u)
        << "the first Gunn and the cycle; the second Gunn is never read";
}

TEST_F(DataTest, OnlyTheRootNamesTheSchema) {
    // An empty message means that the text was built.
    EXPECT_EQ(BuildError(R"({"$schema": "../docs/level.schema.json", "name": "L"})"), "");
    EXPECT_EQ(BuildError(R"({"$schema": 3})"),
              "level.json: /$schema: expected the path of the level format's JSON Schema");
    // Below the root the key is treated like any other unknown one.
    EXPECT_EQ(BuildError(R"({"children": [{"$schema": "x"}]})"),
              "level.json: /children/0/$schema: unknown key \"$schema\" of an object");
}

}  // namespace
}  // namespace sky::test
