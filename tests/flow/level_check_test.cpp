/*
 * Runs CheckLevel on levels built from JSON text and on the shipped ones, and compares the
 * complete messages, since these tell a level's author what to change. Most cases go through
 * Messages, which builds a level under a fixed file name and returns the text of its problems in
 * the order found. A parameter table varies how the managers name the vehicle and what its
 * steering ray can hit. The last two tests go through the level loader instead: an error in one
 * level refuses the whole list, while a warning is only logged.
 */
#include "flow/level_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "flow_fixture.h"
#include "platform/core/log.h"

namespace sky::test {
namespace {

class LevelCheckTest : public FlowTest {
protected:
    static std::vector<std::string> Messages(const std::string& text) {
        // The level is owned here and destroyed on return. The problems are turned into strings of
        // their own first, so nothing handed back refers to it.
        const std::unique_ptr<GameObject> level =
            Assets::Get().BuildFromText(text, "levels/probe.json");
        std::vector<std::string> messages;
        for (const LevelProblem& problem : CheckLevel(*level, "levels/probe.json")) {
            messages.push_back(problem.ToError().what());
        }
        return messages;
    }
};

TEST_F(LevelCheckTest, EveryShippedLevelCanBePlayed) {
    // The count guards the loop: with an empty folder no level would be checked and the test would
    // pass without having shown anything.
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SKYHOOK_ASSETS_DIR) / "levels")) {
        // The same relative path serves to load the template and to name the level in its
        // messages, so a failure points at the file.
        const std::string file = "levels/" + entry.path().filename().string();
        EXPECT_TRUE(CheckLevel(Assets::Get().LoadTemplate(file), file).empty()) << file;
        ++levels;
    }
    EXPECT_GE(levels, 5);
}

TEST_F(LevelCheckTest, AnEmptyLevelLacksEachPartOfThePlaySet) {
    std::vector<std::string> messages = Messages("{}");
    // Asserted because back() on an empty vector is undefined. The hostage problem comes last and
    // is worded unlike the other four, so it is compared by itself and then removed.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages.back(),
              "levels/probe.json: the level has no active object tagged \"Hostage\", so it can "
              "never be won; add a hostage (templates/rescue/hostage.json)");
    messages.pop_back();
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "levels/probe.json: the level has no active GameManager (the state of the "
                  "level); add one, or nest the template that carries it",
                  "levels/probe.json: the level has no active UIManager (its screens); add one, "
                  "or nest the template that carries it",
                  "levels/probe.json: the level has no active GameReferenceHolder (the vehicle "
                  "and camera the game reaches through it); add one, or nest the template that "
                  "carries it",
                  "levels/probe.json: the level has no active PlayerController (the player's "
                  "vehicle); add one, or nest the template that carries it"}));
}

TEST_F(LevelCheckTest, APartTwiceOrOnAnInactiveObjectIsAProblem) {
    // The text stops inside the children array. Each case below adds its own children after a
    // comma, or none, and then closes the array and the object with "]}".
    const std::string playSet = std::string(R"({"children": [)") + kMinimalPlaySet;
    EXPECT_EQ(Messages(playSet + R"(, {"name": "Extra", "children": [
                                {"template": "templates/ui/level_ui.json"}]}]})"),
              (std::vector<std::string>{
                  "levels/probe.json: the level has 2 active UIManager components (on Canvas, "
                  "Extra/Canvas); it needs exactly one"}));
    // The copy of the UI is not switched off itself; its parent is. An active flag read on the
    // component's own object alone would still count it.
    EXPECT_EQ(Messages(playSet + R"(, {"name": "Off", "active": false, "children": [
                                {"template": "templates/ui/level_ui.json"}]}]})"),
              std::vector<std::string>{})
        << "an inactive extra copy is not counted";
    EXPECT_TRUE(Messages(playSet + "]}").empty());
}

// A level as JSON text, with the messages it should give, in order.
struct VehicleCase {
    std::string level;
    std::vector<std::string> messages;
};

class VehicleCheckTable : public LevelCheckTest,
                          public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleCheckTable, TheVehicleMustBeTheOneTheManagersNameAndSteerOverGround) {
    EXPECT_EQ(Messages(GetParam().level), GetParam().messages);
}

// The override gives the steering ray a layer to hit. The last table case uses the template
// without it to bring out the aimLayer problem.
const char* const kVehicle = R"({"template": "templates/vehicle/vehicle.json",
     "overrides": {"Vehicle": {"components": {"PlayerController": {"aimLayer": ["Ground"]}}}}})";
// This is a run of several children already joined by commas, not a single object. It supplies the
// UI, ground, floor and hostage, so that only problems with the vehicle are left to report.
const char* const kUi = R"({"template": "templates/ui/level_ui.json"},
    {"name": "Ground", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider"}]},
    {"name": "Floor", "transform": {"scale": [800, 1, 800]},
     "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
    {"name": "Hostage", "tag": "Hostage"})";
const char* const kManagersNamingNothing =
    R"({"name": "Managers", "components": [{"type": "GameManager"},
       {"type": "GameReferenceHolder"}]})";

std::string Level(std::initializer_list<std::string> children) {
    std::string text = R"({"children": [)";
    for (const std::string& child : children) {
        // A comma is needed before each child but the first, and only before the first does the
        // text end in '['. Children "{a}" and "{b}" give {"children": [{a}, {b}]}. A child
        // therefore must not itself end in '['.
        text += (text.back() == '[' ? "" : ", ") + child;
    }
    return text + "]}";
}

// In the first case both references are empty, giving one message each. In the second,
// GameManager.player names the vehicle under the inactive Spare while playerController names the
// active one, so only the first is reported. In the third both references are right and only the
// aimLayer is unset.
INSTANTIATE_TEST_SUITE_P(
    Levels, VehicleCheckTable,
    ::testing::Values(
        VehicleCase{Level({kManagersNamingNothing, kVehicle, kUi}),
                    {"levels/probe.json: Managers: GameManager.player is empty; set it to "
                     "{\"ref\": \"Player/Vehicle\", \"component\": \"PlayerController\"}",
                     "levels/probe.json: Managers: GameReferenceHolder.playerController is "
                     "empty; set it to {\"ref\": \"Player/Vehicle\", \"component\": "
                     "\"PlayerController\"}"}},
        VehicleCase{Level({R"({"name": "Managers", "components": [
                              {"type": "GameManager",
                               "player": {"ref": "Spare/Player/Vehicle",
                                          "component": "PlayerController"}},
                              {"type": "GameReferenceHolder",
                               "playerController": {"ref": "Player/Vehicle"}}]})",
                           kVehicle, kUi,
                           R"({"name": "Spare", "active": false, "children": [
                              {"template": "templates/vehicle/vehicle.json"}]})"}),
                    {"levels/probe.json: Managers: GameManager.player names another vehicle; "
                     "set it to {\"ref\": \"Player/Vehicle\", \"component\": "
                     "\"PlayerController\"}"}},
        VehicleCase{Level({R"({"name": "Managers", "components": [
                              {"type": "GameManager",
                               "player": {"ref": "Player/Vehicle", "component": "PlayerController"}},
                              {"type": "GameReferenceHolder",
                               "playerController": {"ref": "Player/Vehicle"}}]})",
                           R"({"template": "templates/vehicle/vehicle.json"})", kUi}),
                    {"levels/probe.json: Player/Vehicle: the PlayerController's aimLayer names "
                     "no layer, so the steering ray never finds the ground; add the level's "
                     "ground layer"}}));

TEST_F(LevelCheckTest, TheLoaderRefusesALevelThatCannotBePlayedBeforeShowingAny) {
    std::vector<std::string> logged;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            logged.emplace_back(line);
        }
    });
    std::string message;
    try {
        // The bad level is second on purpose: the levels have to be checked together before the
        // first is shown, or L0 would already be playing when the error is raised.
        StartLoader({LevelTemplate("L0"), PlainTemplate("Empty")});
    } catch (const DataError& error) {
        message = error.what();
    }
    // rfind with position 0 can match only at the start, so this tests for a prefix. The thrown
    // error carries the first of the empty level's five problems and the other four go to the log,
    // hence the 4 below.
    EXPECT_EQ(message.rfind("templates/Empty.json: the level has no active GameManager", 0), 0u)
        << message;
    EXPECT_EQ(logged.size(), 4u) << "the other problems are reported too";
    EXPECT_TRUE(LevelLoader::CurrentLevel.IsEmpty()) << "not even the good first level";
}

TEST_F(LevelCheckTest, TheLoaderPlaysALevelWithWarningsAndLogsThem) {
    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(line);
        }
    });
    // The second hostage shares the first's name, and the mover's reference goes by that name.
    StartLoader({LevelTemplate("Twins", R"(, {"name": "Hostage", "tag": "Hostage"},
        {"name": "Mover", "components": [{"type": "MovingObjects", "point": {"ref": "Hostage"}}]})")});
    EXPECT_FALSE(LevelLoader::CurrentLevel.IsEmpty()) << "a warning does not refuse the level";
    // Exactly one warning is expected for the pair of equal names, and the assertion keeps the
    // index below within range.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "levels/Twins.json: (the level's root): two children are named \"Hostage\" and a "
              "reference goes by that name; it reaches only the first, so give each its own "
              "name");
}

}  // namespace
}  // namespace sky::test
