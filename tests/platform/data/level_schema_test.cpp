#include "platform/data/level_schema.h"

#include <gtest/gtest.h>

#include "platform/data/type_registry.h"

namespace sky::test {
namespace {

using nlohmann::json;

class LevelSchemaTest : public ::testing::Test {
protected:
    const json schema =
        LevelSchema(TypeRegistry::Get(), {"Untagged", "Enemy"}, {"Default", "", "Ground"});
    const json& definitions = schema.at("definitions");

    const json& Property(const std::string& definition, const std::string& field) const {
        return definitions.at(definition).at("properties").at(field);
    }
};

TEST_F(LevelSchemaTest, AComponentListsItsFieldsWithKindsAndDefaults) {
    // Gun (tests' data types): fireDelay 1.0, ammo 10, muzzle a reference, and the behaviour's
    // enabled flag; no other key.
    const json& gun = definitions.at("component.Gun");
    EXPECT_EQ(gun.at("additionalProperties"), false);
    EXPECT_EQ(Property("component.Gun", "type"), (json{{"const", "Gun"}}));
    EXPECT_EQ(Property("component.Gun", "fireDelay"), (json{{"type", "number"}, {"default", 1.0}}));
    EXPECT_EQ(Property("component.Gun", "ammo"), (json{{"type", "integer"}, {"default", 10}}));
    EXPECT_EQ(Property("component.Gun", "muzzle").at("default"), nullptr);
    EXPECT_EQ(Property("component.Gun", "enabled").at("type"), "boolean");
    EXPECT_EQ(gun.at("required"), json::array({"type"}));
    // A required reference that must not be null: listed as required, and no null allowed.
    EXPECT_EQ(definitions.at("component.Needy").at("required"), json::array({"type", "target"}));
    EXPECT_EQ(Property("component.Needy", "target").at("$ref"), "#/definitions/reference");
    // Floats read as written: 0.3, not the double nearest the float (0.30000001192092896).
    EXPECT_EQ(Property("component.Camera", "nearClipPlane").at("default").dump(), "0.3");
}

TEST_F(LevelSchemaTest, EnumerationsTakeTheirNamesOrNumbers) {
    EXPECT_EQ(definitions.at("enum.Mood").at("anyOf"),
              json::array({{{"enum", {"Calm", "Angry", "Sad"}}}, {{"enum", {0, 1, 2}}}}));
    EXPECT_EQ(Property("record.Page", "mood"),
              (json{{"$ref", "#/definitions/enum.Mood"}, {"default", "Calm"}}));
}

TEST_F(LevelSchemaTest, OverridesAndReferencesHaveTheirOwnForms) {
    // An override changes fields without a type, and may name a component by a base type.
    EXPECT_FALSE(definitions.at("override.Gun").at("properties").contains("type"));
    EXPECT_TRUE(definitions.at("componentChanges").at("properties").contains("Gun"));
    EXPECT_TRUE(definitions.at("componentChanges").at("properties").contains("PlayerController"));
    EXPECT_EQ(definitions.at("reference").at("required"), json::array({"ref"}));
    EXPECT_EQ(definitions.at("templateReference").at("required"), json::array({"asset"}));
    EXPECT_EQ(definitions.at("child").at("then"), (json{{"$ref", "#/definitions/nested"}}));
    // Layers by their names (unnamed ones left out) or numbers; tags by name.
    EXPECT_EQ(Property("object", "layer").at("anyOf")[0].at("enum"),
              json::array({"Default", "Ground"}));
    EXPECT_EQ(Property("object", "tag").at("enum"), json::array({"Untagged", "Enemy"}));
}

TEST_F(LevelSchemaTest, OnlyAFilesRootNamesTheSchema) {
    EXPECT_TRUE(definitions.at("rootObject").at("properties").contains("$schema"));
    EXPECT_TRUE(definitions.at("rootNested").at("properties").contains("$schema"));
    EXPECT_FALSE(definitions.at("object").at("properties").contains("$schema"));
    EXPECT_FALSE(definitions.at("nested").at("properties").contains("$schema"));
    EXPECT_EQ(schema.at("else"), (json{{"$ref", "#/definitions/rootObject"}}));
}

}  // namespace
}  // namespace sky::test
