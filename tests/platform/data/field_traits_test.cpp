/*
 * Checks how each kind of field is read from JSON, written back and refused. One large component,
 * FieldZoo, is built from text, and its registered fields are then compared with that same text,
 * both in the built tree and in a copy of it. Rotations and enumerations have tests of their own
 * because they may be given in one form and kept or written in another. The last test feeds one
 * bad value at a time and checks the place and the reason in the message.
 */
#include "platform/data/field_traits.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "data_test_types.h"
#include "platform/data/template_copy.h"
#include "platform/data/type_registry.h"

namespace sky::test {
namespace {

// Serves as both input and expected output, so each value must be in the form that Write produces:
// enumerations by name, and fractions such as 2.5 or 0.25 that a float holds exactly. A value like
// 0.1 would come back as a slightly different double. The rawMask of 8 is bit 3, a layer without a
// name in the project file, so it stays a number where mask is a list of names.
const char* const kZoo = R"({
  "name": "Root",
  "children": [{"name": "Anchor", "components": [{"type": "Probe"}]}, {"name": "Other"}],
  "components": [{"type": "FieldZoo",
    "flag": true, "count": -42, "speed": 2.5, "label": "héllo",
    "mood": "Angry", "rawMood": "Sad",
    "v2": [1.5, -2.0], "v3": [1.0, 2.0, 3.0], "v4": [0.25, 0.5, 0.75, 1.0],
    "color": [1.0, 0.5, 0.0, 0.25], "rotation": [0.0, 0.0, 0.0],
    "mask": ["Ground", "Enemy"], "rawMask": 8,
    "target": {"ref": "Other"},
    "anchor": {"ref": "Anchor", "component": "Transform"},
    "probe": {"ref": "Anchor", "component": "Probe"},
    "spawn": {"asset": "templates/barrel.json"},
    "numbers": [3, 1, 2], "switches": [true, false], "names": ["a", "b"],
    "targets": [{"ref": "Other"}, null, {"ref": ""}],
    "moods": ["Sad", "Calm"],
    "page": {"text": "Tap", "showMask": true, "targetObject": {"ref": "Anchor", "component": "Transform"},
             "maskScale": [100.0, 50.0], "mood": "Sad"},
    "pages": [{"text": "One", "showMask": false, "targetObject": null, "maskScale": [0.0, 0.0],
               "mood": "Calm"}],
    "pools": [{"tag": "Bullet", "objectToPool": {"asset": "templates/barrel.json"},
               "amountToPool": 20}],
    "onClick": [{"target": {"ref": "Anchor", "component": "Probe"}, "method": "Probe.Say",
                 "arg": "hi"},
                {"method": "Probe.Count", "arg": 3}],
    "onDetected": [{"target": {"ref": "Anchor", "component": "Probe"}, "method": "Probe.Take"}],
    "onSaid": [{"target": {"ref": "Anchor", "component": "Probe"}, "method": "Probe.Say"}],
    "onCounted": []
  }]
})";

TEST_F(DataTest, EveryFieldKindReadsAndWritesBackTheSameData) {
    const nlohmann::json source = nlohmann::json::parse(kZoo);
    const nlohmann::json& written = source["components"][0];
    auto tree = assets.BuildFromText(kZoo, "zoo.json");
    auto* zoo = tree->GetComponent<FieldZoo>();
    ASSERT_NE(zoo, nullptr);
    // Goes through the registry instead of a list written here, so a newly registered field is
    // covered at once. It must then also be in kZoo, because operator[] on a const json requires
    // the key to exist.
    const auto expectRoundTrip = [&](const GameObject& root) {
        const FieldZoo& component = *root.GetComponent<FieldZoo>();
        for (const auto& field : TypeOf<FieldZoo>()->fields) {
            EXPECT_EQ(field->Write(&component), written[field->name()]) << field->name();
        }
    };
    expectRoundTrip(*tree);
    // The same values again in a copy, whose references point into the copy.
    auto copy = CopyTemplateTree(*tree);
    // References are written as paths from the root, so the copy must give the same text although
    // its pointers lead to other objects.
    expectRoundTrip(*copy);

    EXPECT_EQ(zoo->rawMood, Mood::Sad);
    // Ground is layer 8 and Enemy layer 10, so the mask is 256 + 1024 = 1280.
    EXPECT_EQ(zoo->mask.value, (1u << 8) | (1u << 10));
    // From here on the pointers themselves are compared. References between objects lead into the
    // built tree, and targets[2] leads to its root.
    EXPECT_EQ(zoo->anchor.Get(), &tree->child(0).transform());
    EXPECT_EQ(zoo->probe.Get(), tree->child(0).GetComponent<Probe>());
    EXPECT_EQ(zoo->targets[2].Get(), tree.get());
    // A template reference leads to the cached template itself, not to a copy, so two fields that
    // name the same file share one address.
    EXPECT_EQ(zoo->spawn.Get(), &assets.LoadTemplate("templates/barrel.json"));
    EXPECT_EQ(zoo->pools[0].objectToPool.Get(), zoo->spawn.Get());
}

TEST_F(DataTest, RotationsAreEulerDegrees) {
    auto tree = assets.BuildFromText(
        R"({"components": [{"type": "FieldZoo", "rotation": [0, 90, 0]}],
            "transform": {"rotation": [0, 0, 30]}})",
        "r.json");
    const Quaternion field = tree->GetComponent<FieldZoo>()->rotation;
    // A quarter turn about y takes the forward vector onto the x axis, which shows that 90 was
    // read as degrees. The comparisons allow a small error because the angles pass through a
    // quaternion.
    const Vector3 forward = field * kVectorForward;
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    const nlohmann::json back = FieldTraits<Quaternion>::Write(field);
    // Written back as three angles, of which index 1 is the turn about y.
    EXPECT_NEAR(back[1].get<float>(), 90.0f, 1e-3f);
    EXPECT_NEAR(tree->transform().localEulerAngles().z, 30.0f, 1e-3f);
}

// One bad value: the field it goes into, the value as raw JSON text, and a part of the message it
// must cause.
struct KindCase {
    const char* field;
    const char* value;
    const char* message;
};

TEST_F(DataTest, AnEnumerationTakesTheNumberOfANamedValue) {
    auto tree = assets.BuildFromText(
        R"({"components": [{"type": "FieldZoo", "mood": 2, "moods": [1.0, 0]}]})", "level.json");
    const auto* zoo = tree->GetComponent<FieldZoo>();
    ASSERT_NE(zoo, nullptr);
    EXPECT_EQ(zoo->mood, Mood::Sad);
    // 1.0 has no fraction, so it counts as the whole number 1 and gives Angry.
    EXPECT_EQ(zoo->moods, (std::vector<Mood>{Mood::Angry, Mood::Calm}));
    // Written back by name.
    EXPECT_EQ(TypeOf<FieldZoo>()->FindField("mood")->Write(zoo), "Sad");
}

TEST_F(DataTest, AValueOfTheWrongKindNamesItsPlace) {
    // The numeric cases sit past the edge of their type: 4294967296 is 2 to the 32nd, too large
    // for an int, and 1e300 fits a double but not a float. A layer mask has 32 bits, so it ends at
    // 4294967295.
    const KindCase cases[] = {
        {"flag", "1", "expected true or false"},
        {"count", "2.5", "expected a whole number from -2147483648 to 2147483647"},
        {"count", "4294967296", "expected a whole number from -2147483648 to 2147483647"},
        {"speed", "\"fast\"", "expected a number"},
        {"speed", "1e300", "number out of range"},
        {"label", "3", "expected a string"},
        {"mood", "\"Angy\"", "unknown name \"Angy\"; did you mean \"Angry\"?"},
        {"mood", "true", "expected a name or a whole number"},
        // A number stands for the value it names, and only for one that is named.
        {"mood", "7", "enumeration value 7 is none of Calm (0), Angry (1), Sad (2)"},
        {"mood", "-1", "enumeration value -1 is none of Calm (0), Angry (1), Sad (2)"},
        {"moods", "[0, 3]", "enumeration value 3 is none of Calm (0), Angry (1), Sad (2)"},
        {"v3", "[1, 2]", "expected a list of 3 numbers"},
        {"rawMask", "-1", "expected a layer mask from 0 to 4294967295"},
        {"mask", "[\"Grund\"]", "unknown layer \"Grund\""},
        {"target", "\"Other\"", "expected a reference {\"ref\": \"path\"} to a GameObject"},
        {"target", "{\"asset\": \"templates/barrel.json\"}",
         "expected a reference to a GameObject, not a template"},
        {"spawn", "{\"ref\": \"Other\"}",
         "expected a template reference {\"asset\": \"templates/x.json\"}"},
        {"numbers", "{}", "expected a list"},
        {"page", "[]", "expected an object (a Page)"},
        {"page", "{\"txt\": \"x\"}", "unknown field \"txt\" of Page"},
        {"onClick", "{}", "expected a list of bindings"},
    };
    for (const KindCase& c : cases) {
        // The raw string stops after the quote that opens the key. With "flag" and "1" the text
        // becomes {"components": [{"type": "FieldZoo", "flag": 1}]}.
        const std::string text = std::string(R"({"components": [{"type": "FieldZoo", ")") +
                                 c.field + "\": " + c.value + "}]}";
        const std::string message = BuildError(text);
        // Only the start of the place is checked, so an error deeper in the value, such as at the
        // second entry of moods, matches too.
        EXPECT_NE(message.find("level.json: /components/0/" + std::string(c.field)),
                  std::string::npos)
            << c.field << " " << c.value << " -> " << message;
        EXPECT_NE(message.find(c.message), std::string::npos)
            << c.field << " " << c.value << " -> " << message;
    }
}

}  // namespace
}  // namespace sky::test
