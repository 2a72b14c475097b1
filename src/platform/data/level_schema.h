#pragma once
// The JSON Schema (draft 7) of the level format, generated from the type registry, so that an
// editor that reads JSON Schema completes and checks level, template and scene files as they
// are typed (`skyhook --schema`, committed as docs/level.schema.json):
//   - an object and a nested template ({"template": path, overrides...}), "$schema" at the root
//     only;
//   - every component type that data can name, with its fields: each field's kind, its default
//     (the value of a new component), an enumeration's names (or numbers), the lower bound of a
//     field that has one, and the fields every entry must give;
//   - the override forms ("components" {"Type": {fields}}, "overrides" {"path": {...}},
//     "addComponents") and the reference forms ({"ref": path, "component": Type},
//     {"asset": path}, inspector-event bindings).
// What the schema cannot say (a reference that must resolve, a template file that must exist)
// is left to the loader and `skyhook --check`.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class TypeRegistry;

// tags and layers: the names project.json declares (empty layer names are left out).
nlohmann::json LevelSchema(const TypeRegistry& registry, const std::vector<std::string>& tags,
                           const std::vector<std::string>& layers);

}  // namespace sky
