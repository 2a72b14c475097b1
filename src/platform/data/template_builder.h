#pragma once
// Builds the template tree of one template, level or scene file from its JSON:
//
//   {"name": "Enemy", "tag": "Enemy", "layer": "Enemy", "active": true,
//    "transform": {"position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "EnemyRifle", "enabled": true, "fireDelay": 0.5}],
//    "children": [{...}, {"template": "templates/gun.json", ...}]}
//
// A child {"template": path} is a copy of that template with its own changes on top: "name",
// "tag", "layer", "active" and "transform" of its root; "components" {"Type": {fields}} for the
// root's components; "overrides" {"path/below/root": {the same keys}} for any object inside
// it; "addComponents" [components] and "children" [objects] appended to its root. Every
// {"ref": path} of a file is a path from the root of that file's tree. The root may give
// "$schema", the path of the format's JSON Schema for editors; the loader does not read it.
//
// Each field, component, object and reference is read even when one before it is bad, and
// Build throws every problem of the file at once (a DataErrorList, load_context.h).
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/load_context.h"
#include "platform/data/template_ref.h"

namespace sky {

class TemplateBuilder {
public:
    explicit TemplateBuilder(LoadContext& context) : context_(context) {}

    // The whole tree, its references resolved. rootName is the root's name when the file gives
    // none.
    // fileBytes is the size of the file's text. Past the limits of nesting_limit.h the build
    // fails, naming the include path.
    [[nodiscard]] std::unique_ptr<GameObject> Build(const nlohmann::json& root,
                                                    const std::string& rootName,
                                                    std::size_t fileBytes);
    // What the built tree holds.
    const Expansion& expansion() const { return expansion_; }

private:
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& value, int depth);
    std::unique_ptr<GameObject> BuildNested(const nlohmann::json& value, int depth);
    void ReadChildren(const nlohmann::json& value, GameObject& parent, int depth);
    void ReadComponents(const nlohmann::json& value, GameObject& object);
    void ReadComponent(const nlohmann::json& value, GameObject& object);
    void ReadProperties(const nlohmann::json& value, GameObject& object);
    void ReadTransform(const nlohmann::json& value, Transform& transform);
    void ApplyOverride(const nlohmann::json& value, GameObject& object);
    void ApplyComponentOverrides(const nlohmann::json& value, GameObject& object);
    void ApplyComponentOverride(const std::string& typeName, const nlohmann::json& fields,
                                GameObject& object);
    void ReadFields(const nlohmann::json& value, Component& component, bool isNew);
    void ReadField(const std::string& key, const nlohmann::json& fieldValue, Component& component);
    void CheckExpansion(const std::string& included);
    std::string IncludePath(const std::string& included) const;

    LoadContext& context_;
    std::string rootName_;
    int baseDepth_ = 0;  // the depth of this file's root within the outermost file
    Expansion expansion_;
};

}  // namespace sky
