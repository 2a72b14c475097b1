/*
 * Checks that a JSON pointer into a level gains the names of the objects and components beside
 * their indices, so that a person can find the place. Each pointer is followed through kLevel, and
 * TemplateRootName supplies names for nested templates.
 */
#include "platform/data/named_place.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

// Sentry2 lists its components in an array, so index 1 needs the type beside it. The nested
// template keys its changes by type, so the pointer already says EnemyBase and gains nothing
// there.
const nlohmann::json kLevel = nlohmann::json::parse(R"({"children": [
    {"name": "Sun"},
    {"name": "Enemies", "children": [
        {"template": "templates/enemies/rifle_soldier.json",
         "components": {"EnemyBase": {"fireDelay": 1}}},
        {"name": "Sentry2", "components": [{"type": "Animator"}, {"type": "EnemyBase"}]}]}]})");

// Passed to NamedPlace as its lookup from a template's path to the name of its root.
std::string TemplateRootName(const std::string& path) {
    return path == "templates/enemies/rifle_soldier.json" ? "RifleSoldier" : "";
}

TEST(NamedPlace, ObjectsAndComponentsAreNamedBesideTheirIndex) {
    struct Case {
        const char* pointer;
        const char* named;
    };
    for (const Case& each : {
             Case{"/children/1/children/1/components/1/fireDelay",
                  "/children/1 (Enemies)/children/1 (Sentry2)/components/1 (EnemyBase)/fireDelay"},
             // A nested template without a name of its own is named after the template's root.
             Case{"/children/1/children/0/components/EnemyBase/fireDelay",
                  "/children/1 (Enemies)/children/0 (RifleSoldier)/components/EnemyBase/fireDelay"},
             Case{"/children/7/name", "/children/7/name"},  // not in the file: kept as it is
             Case{"", ""},
         }) {
        EXPECT_EQ(NamedPlace(kLevel, each.pointer, TemplateRootName), each.named) << each.pointer;
    }
}

}  // namespace
}  // namespace sky::test
