#include "platform/data/level_schema.h"

#include <cstdio>
#include <cstdlib>

#include "platform/data/type_registry.h"
#include "platform/scene/component.h"

namespace sky {
namespace {

using json = nlohmann::json;

std::string Ref(const std::string& definition) {
    return "#/definitions/" + definition;
}

json RefTo(const std::string& definition) {
    return {{"$ref", Ref(definition)}};
}

json VectorOf(int size) {
    return {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", size}, {"maxItems", size}};
}

// Floats read back as the float they were, not as its longest double spelling (0.1, not
// 0.10000000149011612), so the defaults read as they were written.
json ShortFloats(const json& value) {
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
        return std::strtod(text, nullptr);
    }
    if (value.is_structured()) {
        json out = value;
        for (auto& element : out) {
            element = ShortFloats(element);
        }
        return out;
    }
    return value;
}

json Nullable(json schema) {
    return {{"anyOf", json::array({std::move(schema), {{"type", "null"}}})}};
}

// The schema of one value of a kind; info is the registered type behind it (an enumeration, a
// record), when there is one.
json ValueSchema(FieldKind kind, const TypeInfo* info, bool plainString, bool nullable) {
    switch (kind) {
        case FieldKind::Bool:
            return {{"type", "boolean"}};
        case FieldKind::Int:
            return {{"type", "integer"}};
        case FieldKind::Float:
            return {{"type", "number"}};
        case FieldKind::String:
            // Sprites and animator controllers are named by a string, or left null.
            return plainString ? json{{"type", "string"}} : json{{"type", {"string", "null"}}};
        case FieldKind::Enum:
            return info != nullptr ? RefTo("enum." + info->name) : json{{"type", "integer"}};
        case FieldKind::Vector2:
            return VectorOf(2);
        case FieldKind::Vector3:
        case FieldKind::Rotation:
            return VectorOf(3);
        case FieldKind::Vector4:
            return VectorOf(4);
        case FieldKind::LayerMask:
            return RefTo("layerMask");
        case FieldKind::Reference:
            return nullable ? Nullable(RefTo("reference")) : RefTo("reference");
        case FieldKind::TemplateReference:
            return Nullable(RefTo("templateReference"));
        case FieldKind::Event:
            return RefTo("event");
        case FieldKind::Record:
            return info != nullptr && info->category == TypeCategory::Record
                       ? RefTo("record." + info->name)
                       : json::object();
        case FieldKind::List:
        case FieldKind::Other:
            break;
    }
    return json::object();
}

json FieldSchema(const FieldInfo& field, const json& defaultValue) {
    json schema;
    const bool plainString = field.valueType() == typeid(std::string);
    if (field.kind() == FieldKind::List) {
        const bool elementString = field.valueType() == typeid(std::vector<std::string>);
        schema = {
            {"type", "array"},
            {"items", ValueSchema(field.elementKind(), field.valueInfo(), elementString, true)}};
    } else {
        schema = ValueSchema(field.kind(), field.valueInfo(), plainString, !field.nonNull());
    }
    if (field.min() && (field.kind() == FieldKind::Int || field.kind() == FieldKind::Float)) {
        schema["minimum"] = *field.min();
    }
    if (!defaultValue.is_null() || field.kind() == FieldKind::Reference ||
        field.kind() == FieldKind::TemplateReference) {
        schema["default"] = ShortFloats(defaultValue);
    }
    return schema;
}

// Behaviours have an "enabled" flag in data; a new component of the type says whether it is one.
bool IsBehaviour(const TypeInfo& type) {
    if (type.create == nullptr) {
        return false;
    }
    const std::unique_ptr<Component> made = type.Create();
    return dynamic_cast<const Behaviour*>(made.get()) != nullptr;
}

// The fields of a type and its bases, each with its default.
json FieldProperties(const TypeInfo& type, json& required) {
    const json defaults = type.Defaults();
    json properties = json::object();
    for (const TypeInfo* level = &type; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            const auto found = defaults.find(field->name());
            properties[field->name()] =
                FieldSchema(*field, found == defaults.end() ? json() : *found);
            if (field->required()) {
                required.push_back(field->name());
            }
        }
    }
    return properties;
}

void AddComponent(const TypeInfo& type, json& definitions) {
    json required = json::array({"type"});
    json properties = FieldProperties(type, required);
    if (IsBehaviour(type)) {
        properties["enabled"] = {{"type", "boolean"}, {"default", true}};
    }
    json changes = properties;
    definitions["override." + type.name] = {
        {"description", "changed fields of the " + type.name + " of a nested template"},
        {"type", "object"},
        {"properties", changes},
        {"additionalProperties", false}};
    if (type.addTo == nullptr) {
        return;  // abstract: data cannot add one
    }
    properties["type"] = {{"const", type.name}};
    const std::string base = type.base() != nullptr ? " (a " + type.base()->name + ")" : "";
    definitions["component." + type.name] = {{"description", "component " + type.name + base},
                                             {"type", "object"},
                                             {"properties", properties},
                                             {"required", required},
                                             {"additionalProperties", false}};
}

void AddRecord(const TypeInfo& type, json& definitions) {
    json required = json::array();
    json schema = {{"description", "record " + type.name},
                   {"type", "object"},
                   {"properties", FieldProperties(type, required)},
                   {"additionalProperties", false}};
    if (!required.empty()) {
        schema["required"] = required;
    }
    definitions["record." + type.name] = schema;
}

void AddEnum(const TypeInfo& type, json& definitions) {
    json names = json::array();
    json numbers = json::array();
    for (const auto& [name, number] : type.enumValues) {
        names.push_back(name);
        numbers.push_back(number);
    }
    json schema = {{"description", "enumeration " + type.name + ": a name, or its number"}};
    if (names.empty()) {
        schema["type"] = "integer";
    } else {
        schema["anyOf"] = json::array({{{"enum", names}}, {{"enum", numbers}}});
    }
    definitions["enum." + type.name] = schema;
}

// The keys an object, a nested template and an override share.
json ObjectProperties(const std::vector<std::string>& tags,
                      const std::vector<std::string>& layers) {
    return {{"name", {{"type", "string"}}},
            {"tag", {{"enum", tags}}},
            {"layer",
             {{"anyOf", json::array({{{"enum", layers}},
                                     {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}})}}},
            {"active", {{"type", "boolean"}, {"default", true}}},
            {"transform", RefTo("transform")}};
}

json Closed(std::string description, json properties, json required = json::array()) {
    json schema = {{"description", std::move(description)},
                   {"type", "object"},
                   {"properties", std::move(properties)},
                   {"additionalProperties", false}};
    if (!required.empty()) {
        schema["required"] = std::move(required);
    }
    return schema;
}

void AddForms(const std::vector<std::string>& componentNames,
              const std::vector<std::string>& changedNames, const std::vector<std::string>& tags,
              const std::vector<std::string>& layers, json& definitions) {
    const json shared = ObjectProperties(tags, layers);
    json object = shared;
    object["components"] = {{"type", "array"}, {"items", RefTo("component")}};
    object["children"] = {{"type", "array"}, {"items", RefTo("child")}};
    json nested = shared;
    nested["template"] = {{"type", "string"}, {"description", "the asset path of the template"}};
    nested["components"] = RefTo("componentChanges");
    nested["overrides"] = {{"type", "object"},
                           {"description", "changes to objects below the template's root, by path"},
                           {"additionalProperties", RefTo("override")}};
    nested["addComponents"] = {{"type", "array"}, {"items", RefTo("component")}};
    nested["children"] = {{"type", "array"}, {"items", RefTo("child")}};
    json override = shared;
    override["components"] = RefTo("componentChanges");
    definitions["object"] = Closed("an object", object);
    definitions["nested"] =
        Closed("a copy of a template with changes", nested, json::array({"template"}));
    definitions["override"] = Closed("changes to an object of a nested template", override);
    const json schemaKey = {{"type", "string"},
                            {"description", "the path of this schema, for editors"}};
    object["$schema"] = schemaKey;
    nested["$schema"] = schemaKey;
    definitions["rootObject"] = Closed("the root object of a file", object);
    definitions["rootNested"] =
        Closed("the root of a file, a copy of a template", nested, json::array({"template"}));
    definitions["child"] = {
        {"if", {{"required", {"template"}}}}, {"then", RefTo("nested")}, {"else", RefTo("object")}};
    json byType = json::array();
    json changes = json::object();
    for (const std::string& name : componentNames) {
        byType.push_back({{"if", {{"properties", {{"type", {{"const", name}}}}}}},
                          {"then", RefTo("component." + name)}});
    }
    for (const std::string& name : changedNames) {
        changes[name] = RefTo("override." + name);
    }
    definitions["component"] = {{"type", "object"},
                                {"required", {"type"}},
                                {"properties", {{"type", {{"enum", componentNames}}}}},
                                {"allOf", byType}};
    definitions["componentChanges"] = {
        {"description", "changed fields by component type (\"Type#2\": the third of a type)"},
        {"type", "object"},
        {"properties", changes},
        {"patternProperties", {{"^[A-Za-z_][A-Za-z0-9_]*#[0-9]+$", {{"type", "object"}}}}},
        {"additionalProperties", false}};
}

void AddValueForms(const std::vector<std::string>& layers, json& definitions) {
    definitions["transform"] =
        Closed("local position, rotation (Euler degrees) and scale",
               {{"position", VectorOf(3)}, {"rotation", VectorOf(3)}, {"scale", VectorOf(3)}});
    definitions["reference"] = Closed(
        "an object, by its path from the root of the file; with \"component\", one of its "
        "components (\"Type\", or \"Type#2\" for the third of a type)",
        {{"ref", {{"type", "string"}}}, {"component", {{"type", "string"}}}}, json::array({"ref"}));
    definitions["templateReference"] = Closed(
        "a template, by its asset path", {{"asset", {{"type", "string"}}}}, json::array({"asset"}));
    definitions["layerMask"] = {
        {"anyOf", json::array({{{"type", "array"}, {"items", {{"enum", layers}}}},
                               {{"type", "integer"}, {"minimum", 0}, {"maximum", 4294967295LL}}})}};
    definitions["event"] = {
        {"type", "array"},
        {"items", Closed("a call made when the event is raised",
                         {{"target", Nullable(RefTo("reference"))},
                          {"method",
                           {{"type", "string"},
                            {"pattern", "^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"}}},
                          {"arg", json::object()}},
                         json::array({"method"}))}};
}

}  // namespace

json LevelSchema(const TypeRegistry& registry, const std::vector<std::string>& tags,
                 const std::vector<std::string>& layers) {
    json definitions = json::object();
    std::vector<std::string> componentNames;
    std::vector<std::string> changedNames;
    for (const auto& type : registry.types()) {
        switch (type->category) {
            case TypeCategory::Component:
                // An override may name an abstract base: it changes the component of a type
                // derived from it.
                changedNames.push_back(type->name);
                if (type->addTo != nullptr) {
                    componentNames.push_back(type->name);
                }
                AddComponent(*type, definitions);
                break;
            case TypeCategory::Record:
                AddRecord(*type, definitions);
                break;
            case TypeCategory::Enum:
                AddEnum(*type, definitions);
                break;
            case TypeCategory::Node:
            case TypeCategory::Blackboard:
                break;  // behavior trees have files of their own
        }
    }
    std::vector<std::string> namedLayers;
    for (const std::string& layer : layers) {
        if (!layer.empty()) {
            namedLayers.push_back(layer);
        }
    }
    AddForms(componentNames, changedNames, tags, namedLayers, definitions);
    AddValueForms(namedLayers, definitions);
    return {{"$schema", "http://json-schema.org/draft-07/schema#"},
            {"title", "Skyhook level, template or scene file"},
            {"description", "generated by skyhook --schema from the type registry; do not edit"},
            {"if", {{"required", {"template"}}}},
            {"then", RefTo("rootNested")},
            {"else", RefTo("rootObject")},
            {"definitions", definitions}};
}

}  // namespace sky
