/*
 * Checks the way from JSON to an AnimatorController in three stages. ParseAnimatorController gets
 * documents with one mistake each and must report the file and the place; a valid document then
 * shows the defaults and derived values. LoadAnimatorController is tested for the paths it refuses
 * and for reading a file once. Last, the controllers of the game are loaded and played on rigs
 * with the object paths they animate, so a change to those files that breaks a name or a
 * transition used here fails a test.
 */
#include "platform/anim/controller_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_test_rig.h"
#include "platform/core/errors.h"
#include "platform/core/vector_math.h"

namespace sky {
namespace {

struct BadDocument {
    const char* json;
    const char* place;    // the JSON pointer the error must name
    const char* message;  // a part of its message
};

class ControllerData : public ::testing::TestWithParam<BadDocument> {};

TEST_P(ControllerData, ABadValueIsADataErrorNamingTheFileAndThePlace) {
    // The text itself is valid JSON, since parsing happens outside the try block: what is tested
    // is the loader's check of the contents.
    const nlohmann::json document = nlohmann::json::parse(GetParam().json);
    try {
        (void)ParseAnimatorController(document, "anim/bad.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& error) {
        EXPECT_EQ(error.file(), "anim/bad.json");
        EXPECT_EQ(error.place(), GetParam().place);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// Apart from the first two, each document holds a state, so that its one mistake is what gets
// reported. The place is as exact as it can be: an empty pointer means the whole document, a
// repeated name or key time is blamed on the second one, and a missing "equals" on the condition,
// as there is no key to point to. "Any" is refused as a state name because transitions use it for
// every state. A misspelt key such as "clpi" is an error and is not passed over.
INSTANTIATE_TEST_SUITE_P(
    Documents, ControllerData,
    ::testing::Values(
        BadDocument{R"([])", "", "expected an object"},
        BadDocument{R"({"states": []})", "/states", "at least one state"},
        BadDocument{R"({"states": [{"name": "A", "clpi": "A"}]})", "/states/0/clpi", "unknown key"},
        BadDocument{R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "exists"},
        BadDocument{R"({"states": [{"name": "Any"}]})", "/states/0/name", "every state"},
        BadDocument{R"({"states": [{"name": "A", "clip": "B"}]})", "/states/0/clip", "no clip"},
        BadDocument{R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState",
                    "no state"},
        BadDocument{
            R"({"parameters": [{"name": "p", "kind": "double"}], "states": [{"name": "A"}]})",
            "/parameters/0/kind", "bool, trigger, float or int"},
        BadDocument{R"({"parameters": [{"name": "p", "kind": "int", "default": 1.5}],
                        "states": [{"name": "A"}]})",
                    "/parameters/0/default", "whole number"},
        BadDocument{R"({"clips": [{"name": "C", "curves": [{"path": "a", "property": "position",
                        "keys": [{"time": 0, "value": [0, 0, 0]}]}]}], "states": [{"name": "A"}]})",
                    "/clips/0/curves/0/property", "localPosition"},
        BadDocument{R"({"clips": [{"name": "C", "curves": [{"path": "a", "property": "localScale",
                        "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1]}]}]}],
                        "states": [{"name": "A"}]})",
                    "/clips/0/curves/0/keys/1/time", "strictly increasing"},
        BadDocument{R"({"clips": [{"name": "C", "curves": [{"path": "a", "property": "localScale",
                        "keys": [{"time": 0, "value": [0, 0]}]}]}], "states": [{"name": "A"}]})",
                    "/clips/0/curves/0/keys/0/value", "three numbers"},
        BadDocument{R"({"clips": [{"name": "C", "curves": [{"path": "a", "property": "localScale",
                        "keys": []}]}], "states": [{"name": "A"}]})",
                    "/clips/0/curves/0/keys", "at least one key"},
        BadDocument{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
                    "/transitions/0/to", "no state"},
        BadDocument{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                        "duration": -1}]})",
                    "/transitions/0/duration", "at least"},
        BadDocument{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                        "conditions": [{"param": "q"}]}]})",
                    "/transitions/0/conditions/0/param", "no parameter"},
        BadDocument{R"({"parameters": [{"name": "b", "kind": "bool"}], "states": [{"name": "A"}],
                        "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "b"}]}]})",
                    "/transitions/0/conditions/0", "\"equals\": true or false"},
        BadDocument{R"({"parameters": [{"name": "t", "kind": "trigger"}], "states": [{"name": "A"}],
                        "transitions": [{"from": "A", "to": "A",
                        "conditions": [{"param": "t", "equals": true}]}]})",
                    "/transitions/0/conditions/0/equals", "no comparison"},
        BadDocument{R"({"parameters": [{"name": "f", "kind": "float"}], "states": [{"name": "A"}],
                        "transitions": [{"from": "A", "to": "A",
                        "conditions": [{"param": "f", "equals": 1}]}]})",
                    "/transitions/0/conditions/0/equals", "\"greater\" or \"less\""},
        BadDocument{R"({"parameters": [{"name": "i", "kind": "int"}], "states": [{"name": "A"}],
                        "transitions": [{"from": "A", "to": "A",
                        "conditions": [{"param": "i", "greater": 1, "less": 3}]}]})",
                    "/transitions/0/conditions/0/less", "one comparison"}));

TEST(ControllerDataFormat, TakesNotesAndDefaultsAndKnowsTheClipLengthFromItsKeys) {
    const auto controller = ParseAnimatorController(nlohmann::json::parse(R"({
      "_comment": ["notes are ignored"],
      "clips": [{"name": "C", "curves": [
        {"path": "a", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                          {"time": 0.75, "value": [2, 2, 2]}]},
        {"path": "a/b", "property": "localRotation", "keys": [{"time": 0.5, "value": [0, 0, 0]}]}]}],
      "states": [{"name": "Idle"}, {"name": "Play", "clip": "C", "_note": "ignored too"}],
      "transitions": [{"from": "Any", "to": "Play"}]
    })"),
                                                    "anim/notes.json");
    // No length is given, so it is the time of the latest key of all the curves: 0.75 from the
    // first one and not 0.5 from the second.
    EXPECT_FLOAT_EQ(controller->clips[0].length, 0.75f);
    EXPECT_FALSE(controller->clips[0].loop);
    EXPECT_EQ(controller->defaultState, 0);
    // A channel is a path together with a property: the scale of a and the rotation of a/b.
    EXPECT_EQ(controller->channels.size(), 2u);
    ASSERT_EQ(controller->anyStateTransitions.size(), 1u);
    // The list for Any holds indices into transitions and not the transitions themselves, so it
    // depends on their order.
    const AnimatorTransition& any = controller->transitions[controller->anyStateTransitions[0]];
    EXPECT_EQ(any.from, kAnyState);
    EXPECT_FALSE(any.hasExitTime);
    // The default keeps a transition from Any out of its own target state, which it would
    // otherwise restart while its conditions hold.
    EXPECT_FALSE(any.canTransitionToSelf);
    EXPECT_FLOAT_EQ(any.duration, 0.0f);
}

class ControllerFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ControllerFiles, OutsideTheAssetsFolderOrMissingAreDataErrors) {
    EXPECT_THROW((void)LoadAnimatorController(GetParam()), DataError);
}

// The fourth path starts inside the assets folder and leaves it through its dots, so a look at the
// beginning of the path is not enough. The last one is allowed by its form but names no file.
INSTANTIATE_TEST_SUITE_P(Paths, ControllerFiles,
                         ::testing::Values("", "/etc/hostname", "../CMakeLists.txt",
                                           "anim/../../CMakeLists.txt", "anim/missing.json"));

// This plain test can share the name ControllerFiles because the parameterised ones are registered
// as Paths/ControllerFiles.
TEST(ControllerFiles, AreReadOncePerRun) {
    const AnimatorController& first = LoadAnimatorController("anim/chest.json");
    // Equal addresses show that the second call returns the stored controller, and that the first
    // reference is still good after it.
    EXPECT_EQ(&LoadAnimatorController("anim/chest.json"), &first);
    EXPECT_EQ(first.file, "anim/chest.json");
}

// A parameter that the game sets by name, with the kind it needs. A wrong name or kind in a
// controller is just a warning when the game runs, so it is caught here.
struct NeededParameter {
    const char* file;
    const char* name;
    ParameterKind kind;
};

class ShippedControllers : public ::testing::TestWithParam<NeededParameter> {};

TEST_P(ShippedControllers, HaveTheParametersTheGameSets) {
    const AnimatorController& controller = LoadAnimatorController(GetParam().file);
    const int index = controller.FindParameter(GetParam().name);
    // This has to stop the test, because kNotFound must not be used as an index in the next check.
    ASSERT_NE(index, AnimatorController::kNotFound) << GetParam().name;
    EXPECT_EQ(controller.parameters[static_cast<std::size_t>(index)].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Game, ShippedControllers,
    ::testing::Values(NeededParameter{"anim/soldier.json", "isMove", ParameterKind::Bool},
                      NeededParameter{"anim/soldier.json", "isSeeEnemy", ParameterKind::Bool},
                      NeededParameter{"anim/soldier.json", "Fire", ParameterKind::Trigger},
                      NeededParameter{"anim/soldier.json", "Death", ParameterKind::Trigger},
                      NeededParameter{"anim/chest.json", "Collect", ParameterKind::Trigger}));

// The shipped controllers driven on rigs with the paths their notes document.
class ShippedControllerPlay : public AnimatorRig {
protected:
    // Replaces the Body and Arm of the rig by the given paths and adds an animator that loads the
    // file itself. A parent must come before its children in the list: for "Body/ArmL" the part
    // before the last slash is looked up with Find, and the result is used without a check.
    Animator& Use(const char* file, std::initializer_list<const char*> paths) {
        // The old Body is removed at once, so that a new one of the same name is not mixed up with
        // it.
        world.DestroyImmediate(body);
        // The two pointers would dangle after this, so they are cleared. BodyPosition() reads
        // through body and cannot be used in these tests.
        body = arm = nullptr;
        for (const char* path : paths) {
            GameObject* parent = rig;
            std::string name = path;
            if (const auto slash = name.rfind('/'); slash != std::string::npos) {
                parent = rig->Find(name.substr(0, slash));
                name = name.substr(slash + 1);
            }
            parent->CreateChild(name);
        }
        animator = rig->AddComponent<Animator>();
        animator->controller = file;
        return *animator;
    }
    // Degrees between the object's local rotation and the given Euler angles.
    float OffBy(const char* path, Vector3 euler) const {
        // Compares the orientations and not the three angles, since different Euler angles can
        // describe the same rotation.
        return mathf::Angle(rig->Find(path)->transform().localRotation(), mathf::Euler(euler));
    }
};

TEST_F(ShippedControllerPlay, TheSoldierWalksAimsRecoilsAndFallsForGood) {
    Animator& soldier = Use("anim/soldier.json", {"Body", "Body/Torso", "Body/Head", "Body/ArmL",
                                                  "Body/ArmR", "Body/LegL", "Body/LegR"});
    soldier.SetBool("isMove", true);
    Frames(2);
    EXPECT_EQ(soldier.currentStateName(), "Walk");
    soldier.SetBool("isSeeEnemy", true);
    Frames(2);
    EXPECT_EQ(soldier.currentStateName(), "Aim");
    EXPECT_LT(OffBy("Body/ArmR", {-90, 0, 0}), 0.1f);
    soldier.SetTrigger("Fire");
    Frames(1);
    // A blend may still be under way after one frame, in which case Fire is the next state and not
    // yet the current one.
    EXPECT_TRUE(soldier.IsInState("Fire") || soldier.nextStateName() == "Fire");
    // isSeeEnemy is still true, so the soldier returns to Aim once the shot is over.
    Frames(2);
    EXPECT_EQ(soldier.currentStateName(), "Aim");
    soldier.SetTrigger("Death");
    Frames(4);
    EXPECT_EQ(soldier.currentStateName(), "Death");
    EXPECT_LT(OffBy("Body", {-90, 0, 0}), 0.1f);
    // Both changes would matter to a living soldier. A second passes after them, and Death must
    // still be the current state.
    soldier.SetBool("isSeeEnemy", false);
    soldier.SetTrigger("Fire");
    Frames(4);
    EXPECT_EQ(soldier.currentStateName(), "Death");
}

TEST_F(ShippedControllerPlay, TheChestOpensOnCollectAndStaysOpen) {
    Animator& chest = Use("anim/chest.json", {"Body", "Lid"});
    Frames(2);
    // The lid is still closed after two frames, so the opening below comes from the trigger.
    EXPECT_LT(OffBy("Lid", {0, 0, 0}), 0.01f);
    chest.SetTrigger("Collect");
    // Three seconds are enough for the lid to reach its end position, and the test reads it there.
    Frames(12);
    EXPECT_EQ(chest.currentStateName(), "Open");
    EXPECT_LT(OffBy("Lid", {-105, 0, 0}), 0.1f);
}

TEST_F(ShippedControllerPlay, TheHostageIdlesAndWavesInTurn) {
    Animator& hostage = Use("anim/hostage.json", {"Body", "Body/Head", "Body/ArmL", "Body/ArmR"});
    std::vector<std::string> visited;
    // The 80 frames make 20 s, the time the hostage has to go through its cycle once.
    for (int frame = 0; frame < 80; ++frame) {
        Frames(1);
        // A state is noted when it differs from the last one noted, so a long stay counts once.
        // One that is entered and left within a single frame does not appear.
        if (visited.empty() || visited.back() != hostage.currentStateName()) {
            visited.push_back(hostage.currentStateName());
        }
    }
    // Stops the test before the four entries below are read from a list that may be too short.
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(visited[0], "Pick");
    EXPECT_EQ(visited[1], "Idle");
    EXPECT_EQ(visited[2], "Wave");
    EXPECT_EQ(visited[3], "Pick");
}

}  // namespace
}  // namespace sky
