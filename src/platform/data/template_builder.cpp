/*
 * Turns the parsed JSON of one file into a loose tree of GameObjects. Build resets the counters
 * and starts a recursion in which BuildObject makes plain objects and BuildNested copies an
 * included template and lays the entry's changes over the copy. Both go on through ReadChildren,
 * which calls BuildObject again one level deeper. ContextPlace objects keep the context's current
 * place in step with the recursion, and Collect wraps each independent piece so that one bad value
 * does not hide the next. References are resolved only once the tree is complete, and expansion_
 * holds running totals that are checked as they grow.
 */
#include "platform/data/template_builder.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/project_settings.h"
#include "platform/data/assets.h"
#include "platform/data/data_file.h"
#include "platform/data/nearest_name.h"
#include "platform/data/nesting_limit.h"
#include "platform/data/template_copy.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

// The key every file may give at its root: the JSON Schema an editor checks it against.
constexpr const char* kSchemaKey = "$schema";

// Each unknown key is collected on its own, so two misspelt keys in one object give two reports.
// The allowed list serves both as the test and as the source of the suggested name.
void CheckKeys(const nlohmann::json& value, std::initializer_list<std::string_view> allowed,
               const char* what, LoadContext& context) {
    for (const auto& [key, unused] : value.items()) {
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            // The key is captured by an initializer because C++17 does not let a lambda capture a
            // structured binding directly. The same form is used in the other loops over items().
            context.Collect([&, &key = key] {
                ContextPlace place(context, key);
                const std::vector<std::string> names(allowed.begin(), allowed.end());
                context.Fail("unknown key \"" + key + "\" of " + what + DidYouMean(key, names));
            });
        }
    }
}

// The names a component's entry may give: its fields, its bases' fields and, for behaviours,
// "enabled".
std::vector<std::string> FieldNames(const TypeInfo& type, bool hasEnabled) {
    // The list only feeds the "did you mean" suggestion. It runs from the type itself up to its
    // last base, and "enabled" is added by hand because ReadField handles that key apart from the
    // declared fields.
    std::vector<std::string> names;
    if (hasEnabled) {
        names.emplace_back("enabled");
    }
    for (const TypeInfo* level = &type; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            names.push_back(field->name());
        }
    }
    return names;
}

// The file's root may name its schema; nowhere else may.
void ReadSchemaKey(const nlohmann::json& value, LoadContext& context) {
    const auto schema = value.find(kSchemaKey);
    if (schema != value.end() && !schema->is_string()) {
        context.Collect([&] {
            ContextPlace place(context, kSchemaKey);
            context.Fail("expected the path of the level format's JSON Schema");
        });
    }
}

// Null means the key is absent. A key written with a JSON null still gives a pointer, so such a
// value goes to the reader of that key and is not taken as left out. The pointer refers into the
// document and is good only while that lives.
const nlohmann::json* Find(const nlohmann::json& value, const char* key) {
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// The field of a type or one of its bases, with the type that declares it.
const FieldInfo* FindField(const TypeInfo& type, const std::string& name,
                           const TypeInfo*& declaring) {
    // The search starts at the most derived type, so a field declared there wins over one of the
    // same name in a base. The declaring type is set only on success.
    for (const TypeInfo* level = &type; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            if (field->name() == name) {
                declaring = level;
                return field.get();
            }
        }
    }
    return nullptr;
}

}  // namespace

// Returns a tree only if no problem was gathered on the way. All per-file state is set anew at the
// start, so nothing carries over from an earlier build.
std::unique_ptr<GameObject> TemplateBuilder::Build(const nlohmann::json& root,
                                                   const std::string& rootName,
                                                   std::size_t fileBytes) {
    rootName_ = rootName;
    // Must be read before BuildObject runs, since that moves the context's depth with each object
    // it enters.
    baseDepth_ = context_.objectDepth();
    expansion_ = {};
    expansion_.bytes = fileBytes;
    // The file's own text may already pass the byte limit, and then no object needs to be made.
    CheckExpansion("");
    std::unique_ptr<GameObject> tree;
    try {
        // When the root itself cannot be built, its problem is collected and the tree stays null,
        // which the next test allows for.
        context_.Collect([&] { tree = BuildObject(root, 0); });
        if (tree != nullptr) {
            // Has to wait for the whole tree, because a reference may name an object that stands
            // later in the file.
            context_.ResolveReferences(*tree);
        }
    } catch (const DataError& error) {
        // An error that got past Collect is handed over with those gathered before it, so the
        // earlier problems are not lost. The rethrow covers the case where this call returns.
        context_.ThrowCollected(&error);
        throw;
    }
    context_.ThrowCollected();
    return tree;
}

// The depth counts from this file's root, and baseDepth_ adds the levels above it in the including
// files. A failure here drops this object and what lies below it, up to the nearest Collect.
std::unique_ptr<GameObject> TemplateBuilder::BuildObject(const nlohmann::json& value, int depth) {
    if (!value.is_object()) {
        context_.Fail("expected an object");
    }
    // Tested before going deeper, so it also bounds the recursion. With a baseDepth_ of 3, an
    // object at depth 2 counts as 5; a sum equal to the limit still passes.
    if (baseDepth_ + depth > kMaxDataNesting) {
        context_.Fail("objects nested more than " + std::to_string(kMaxDataNesting) + " deep" +
                      (baseDepth_ > 0 ? " through the templates that include them (include path: " +
                                            IncludePath("") + ")"
                                      : std::string()));
    }
    // A Build takes its baseDepth_ from this value, so it has to be current before a template is
    // included from here.
    context_.SetObjectDepth(baseDepth_ + depth);
    // Handled before the counting below, because a nested entry is no extra object: the included
    // root takes its place and is already part of the included counts.
    if (value.contains("template")) {
        return BuildNested(value, depth);
    }
    ++expansion_.objects;
    // Height counts levels and depth starts at 0, hence the added one: a lone root gives 1, and an
    // object at depth 2 gives 3.
    expansion_.height = std::max(expansion_.height, depth + 1);
    CheckExpansion("");
    if (depth == 0) {
        ReadSchemaKey(value, context_);
        CheckKeys(
            value,
            {kSchemaKey, "name", "tag", "layer", "active", "transform", "components", "children"},
            "an object", context_);
    } else {
        CheckKeys(value, {"name", "tag", "layer", "active", "transform", "components", "children"},
                  "an object", context_);
    }
    // The name is only a default, which ReadProperties replaces when the entry gives its own.
    auto object = GameObject::CreateTemplate(depth == 0 ? rootName_ : "GameObject");
    ReadProperties(value, *object);
    if (const nlohmann::json* components = Find(value, "components")) {
        ContextPlace place(context_, "components");
        ReadComponents(*components, *object);
    }
    ReadChildren(value, *object, depth);
    return object;
}

// The order of steps matters: copy the template, change its root, change the objects inside it,
// then append components and children. Since the additions come last, the entry's overrides cannot
// reach them.
std::unique_ptr<GameObject> TemplateBuilder::BuildNested(const nlohmann::json& value, int depth) {
    if (depth == 0) {
        ReadSchemaKey(value, context_);
        CheckKeys(value,
                  {kSchemaKey, "template", "name", "tag", "layer", "active", "transform",
                   "components", "overrides", "addComponents", "children"},
                  "a nested template", context_);
    } else {
        CheckKeys(value,
                  {"template", "name", "tag", "layer", "active", "transform", "components",
                   "overrides", "addComponents", "children"},
                  "a nested template", context_);
    }
    // Declared outside the block so that the place "template" ends with the block and later
    // problems are reported at their own keys.
    std::unique_ptr<GameObject> object;
    {
        ContextPlace place(context_, "template");
        // The key is sure to exist, since BuildObject comes here only after finding it.
        const nlohmann::json& path = value.at("template");
        if (!path.is_string()) {
            context_.Fail("expected the asset path of a template");
        }
        // A context without an asset database can still read plain objects, but has nowhere to get
        // a template from.
        if (context_.assets() == nullptr) {
            context_.Fail("nested templates cannot be read here");
        }
        const TemplateAsset& included =
            context_.assets()->IncludeTemplate(path.get<std::string>(), context_);
        // Counted before the copy is made, so that a file expanding past the limits is refused
        // before it takes the memory.
        const Expansion& adds = included.expansion();
        // The included root stands at this depth, so its lowest level lies height - 1 further
        // down. With baseDepth_ 0, depth 2 and an included height of 3, the deepest object is at
        // 4.
        if (baseDepth_ + depth + adds.height - 1 > kMaxDataNesting) {
            context_.Fail("objects nested more than " + std::to_string(kMaxDataNesting) +
                          " deep once the template is included (include path: " +
                          IncludePath(included.path()) + ")");
        }
        // The totals added are those of the expanded template, with its own includes counted in.
        // Each use counts again: a template of 10 objects included three times adds 30.
        expansion_.objects += adds.objects;
        expansion_.components += adds.components;
        expansion_.bytes += adds.bytes;
        // Depth 2 with an included height of 3 makes 5 levels, the file's root counted.
        expansion_.height = std::max(expansion_.height, depth + adds.height);
        CheckExpansion(included.path());
        // The changes below are made to this copy, so the asset's own tree stays as loaded for the
        // next include.
        object = CopyTemplateTree(*included.root());
    }
    // Overrides first: they reach only what the template itself holds.
    ApplyOverride(value, *object);
    if (const nlohmann::json* overrides = Find(value, "overrides")) {
        ContextPlace place(context_, "overrides");
        if (!overrides->is_object()) {
            context_.Fail("expected an object of paths below the template's root");
        }
        // nlohmann::json keeps the keys of an object sorted by default, so overrides are applied
        // in key order and not in the order of the file.
        for (const auto& [path, entry] : overrides->items()) {
            context_.Collect([&, &path = path, &entry = entry] {
                ContextPlace at(context_, path);
                GameObject* target = object->Find(path);
                // An empty path is refused even if it finds an object: the root is changed through
                // the keys of the nested entry itself.
                if (target == nullptr || path.empty()) {
                    context_.Fail("no object at \"" + path + "\" in " +
                                  value.at("template").get<std::string>());
                }
                if (!entry.is_object()) {
                    context_.Fail("expected an object of changes");
                }
                // "children", "addComponents" and "overrides" are not among the keys, so an
                // override can change an inner object but not append to it.
                CheckKeys(entry, {"name", "tag", "layer", "active", "transform", "components"},
                          "an override", context_);
                ApplyOverride(entry, *target);
            });
        }
    }
    // Takes the list form of new components, each with its "type", unlike "components" of a nested
    // entry, which is keyed by type name.
    if (const nlohmann::json* added = Find(value, "addComponents")) {
        ContextPlace place(context_, "addComponents");
        ReadComponents(*added, *object);
    }
    // The depth is passed on unchanged, because the copied root stands where the entry stood. Its
    // new children are one level below it, as the template's own are.
    ReadChildren(value, *object, depth);
    return object;
}

// A missing key means no children, while a value that is not a list is an error.
void TemplateBuilder::ReadChildren(const nlohmann::json& value, GameObject& parent, int depth) {
    const nlohmann::json* children = Find(value, "children");
    if (children == nullptr) {
        return;
    }
    ContextPlace place(context_, "children");
    if (!children->is_array()) {
        context_.Fail("expected a list of objects");
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        // A child that fails never gets to AdoptChild, so the parent holds only children that were
        // built, and the loop goes on with the next one.
        context_.Collect([&] {
            ContextPlace at(context_, std::to_string(i));
            parent.AdoptChild(BuildObject((*children)[i], depth + 1));
        });
    }
}

// Serves both the "components" of a plain object and the "addComponents" of a nested one. Each
// entry is collected by itself, with its index as its place.
void TemplateBuilder::ReadComponents(const nlohmann::json& value, GameObject& object) {
    if (!value.is_array()) {
        context_.Fail("expected a list of components");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        context_.Collect([&] {
            ContextPlace at(context_, std::to_string(i));
            ReadComponent(value[i], object);
        });
    }
}

// Settles the type first, since the fields mean nothing without it: any problem with the type ends
// this entry.
void TemplateBuilder::ReadComponent(const nlohmann::json& value, GameObject& object) {
    if (!value.is_object()) {
        context_.Fail("expected a component {\"type\": ...}");
    }
    const nlohmann::json* typeName = Find(value, "type");
    if (typeName == nullptr) {
        context_.Fail("missing \"type\"");
    }
    // Kept outside the block, so that problems with the type are placed at "type" and those with
    // the fields at the component.
    const TypeInfo* type = nullptr;
    {
        ContextPlace place(context_, "type");
        if (!typeName->is_string()) {
            context_.Fail("expected a component type name");
        }
        type = TypeRegistry::Get().Find(typeName->get<std::string>());
        if (type == nullptr) {
            const std::string& written = typeName->get_ref<const std::string&>();
            context_.Fail("unknown component type \"" + written + "\"" +
                          DidYouMean(written, ComponentTypeNames()));
        }
        // Caught here so that the report carries its place in the file; TypeInfo::AddTo would
        // throw an InvalidCastError without one.
        if (type->addTo == nullptr) {
            context_.Fail("component type " + type->name + " is abstract");
        }
    }
    // Counted before the component is made, so that passing the limit is noticed before the memory
    // is used.
    ++expansion_.components;
    CheckExpansion("");
    ReadFields(value, *type->AddTo(object), true);
}

// Without an asset database the path is at most two files long, such as "a.json -> b.json", or
// just this file when nothing is being included. With one, the database is asked for the path.
std::string TemplateBuilder::IncludePath(const std::string& included) const {
    if (context_.assets() == nullptr) {
        return included.empty() ? context_.file() : context_.file() + " -> " + included;
    }
    return context_.assets()->IncludePath(context_, included);
}

// Has to follow each change of the totals. The argument is the template just added, or empty when
// the file's own content is counted. The limits are inclusive: exactly kMaxExpandedObjects objects
// still pass.
void TemplateBuilder::CheckExpansion(const std::string& included) {
    const auto fail = [&](const std::string& what) {
        context_.Stop("expands to more than " + what +
                      " once its templates are copied in (include path: " + IncludePath(included) +
                      ")");
    };
    if (expansion_.objects > kMaxExpandedObjects) {
        fail(std::to_string(kMaxExpandedObjects) + " objects");
    }
    if (expansion_.components > kMaxExpandedComponents) {
        fail(std::to_string(kMaxExpandedComponents) + " components");
    }
    if (expansion_.bytes > kMaxExpandedBytes) {
        fail(DescribeBytes(kMaxExpandedBytes) + " of data");
    }
}

// Reads a new component's entry or an override's changes, told apart by isNew. Fields that are not
// given are left as they are, which is the default for a new component and the copied value for an
// override.
void TemplateBuilder::ReadFields(const nlohmann::json& value, Component& component, bool isNew) {
    const TypeInfo& type = *component.type();
    for (const auto& [key, fieldValue] : value.items()) {
        // ReadComponent has already used this key. In an override it never gets this far, because
        // ApplyComponentOverride refuses it.
        if (key == "type" && isNew) {
            continue;
        }
        context_.Collect(
            [&, &key = key, &fieldValue = fieldValue] { ReadField(key, fieldValue, component); });
    }
    // An override lists only what it changes, so a required field may be absent from it.
    if (!isNew) {
        return;
    }
    for (const TypeInfo* level = &type; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            // Only presence counts here. A required field with a bad value was reported by the
            // loop above and is not reported again as missing.
            if (field->required() && !value.contains(field->name())) {
                context_.Collect([&] {
                    context_.Fail("missing required field \"" + field->name() + "\" of " +
                                  type.name);
                });
            }
        }
    }
}

void TemplateBuilder::ReadField(const std::string& key, const nlohmann::json& fieldValue,
                                Component& component) {
    const TypeInfo& type = *component.type();
    ContextPlace place(context_, key);
    // Null for a component that is no Behaviour, and only a Behaviour has an enabled flag to set.
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // Tested before the declared fields are searched, so this name always means the flag.
    if (key == "enabled") {
        if (behaviour == nullptr) {
            context_.Fail(type.name + " has no enabled flag");
        }
        bool enabled = true;
        FieldTraits<bool>::Read(fieldValue, enabled, context_);
        behaviour->SetEnabled(enabled);
        return;
    }
    const TypeInfo* declaring = nullptr;
    const FieldInfo* field = FindField(type, key, declaring);
    if (field == nullptr) {
        context_.Fail("unknown field \"" + key + "\" of " + type.name +
                      DidYouMean(key, FieldNames(type, behaviour != nullptr)));
    }
    // Refused before the field is read, so the component keeps its old value.
    if (field->nonNull() && fieldValue.is_null()) {
        context_.Fail(type.name + "." + key + " must name an object, not null");
    }
    // The field reads through an untyped pointer and needs the address of the class that declares
    // it. That may be a base of the component's own type, hence the cast by the declaring level.
    field->Read(declaring->cast(&component), fieldValue, context_);
}

// Used for new objects and for overrides alike: a property that is not given keeps what the object
// has. Each is read into a local and set only after its checks, so a bad value leaves the object
// unchanged.
void TemplateBuilder::ReadProperties(const nlohmann::json& value, GameObject& object) {
    if (const nlohmann::json* name = Find(value, "name")) {
        context_.Collect([&] {
            ContextPlace place(context_, "name");
            std::string text;
            FieldTraits<std::string>::Read(*name, text, context_);
            object.SetName(std::move(text));
        });
    }
    if (const nlohmann::json* tag = Find(value, "tag")) {
        context_.Collect([&] {
            ContextPlace place(context_, "tag");
            std::string text;
            FieldTraits<std::string>::Read(*tag, text, context_);
            if (!ProjectSettings::Get().IsTag(text)) {
                context_.Fail("unknown tag \"" + text + "\"");
            }
            object.SetTag(std::move(text));
        });
    }
    if (const nlohmann::json* layer = Find(value, "layer")) {
        context_.Collect([&] {
            ContextPlace place(context_, "layer");
            // A layer may be given by name or by number. A negative index from NameToLayer stands
            // for an unknown name.
            if (layer->is_string()) {
                const int index = ProjectSettings::Get().NameToLayer(layer->get<std::string>());
                if (index < 0) {
                    context_.Fail("unknown layer \"" + layer->get<std::string>() + "\"");
                }
                object.SetLayer(index);
            } else {
                long double index = 0;
                if (!ReadWholeNumber(*layer, 0, 31, index)) {
                    context_.Fail("expected a layer name or a number from 0 to 31");
                }
                // The value has passed the check for a whole number from 0 to 31, so the cast to
                // int loses nothing.
                object.SetLayer(static_cast<int>(index));
            }
        });
    }
    if (const nlohmann::json* active = Find(value, "active")) {
        context_.Collect([&] {
            ContextPlace place(context_, "active");
            bool flag = true;
            FieldTraits<bool>::Read(*active, flag, context_);
            object.SetActive(flag);
        });
    }
    if (const nlohmann::json* transform = Find(value, "transform")) {
        context_.Collect([&] {
            ContextPlace place(context_, "transform");
            ReadTransform(*transform, object.transform());
        });
    }
}

// Each part is optional and stays as it is when absent, so a nested entry that gives only a
// position keeps the template's rotation and scale.
void TemplateBuilder::ReadTransform(const nlohmann::json& value, Transform& transform) {
    if (!value.is_object()) {
        context_.Fail("expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
    }
    CheckKeys(value, {"position", "rotation", "scale"}, "a transform", context_);
    if (const nlohmann::json* position = Find(value, "position")) {
        ContextPlace place(context_, "position");
        // Starts from the present value, so that anything the read does not set keeps what was
        // there. Rotation and scale do the same.
        Vector3 read = transform.localPosition();
        FieldTraits<Vector3>::Read(*position, read, context_);
        transform.SetLocalPosition(read);
    }
    if (const nlohmann::json* rotation = Find(value, "rotation")) {
        ContextPlace place(context_, "rotation");
        Quaternion read = transform.localRotation();
        FieldTraits<Quaternion>::Read(*rotation, read, context_);
        transform.SetLocalRotation(read);
    }
    if (const nlohmann::json* scale = Find(value, "scale")) {
        ContextPlace place(context_, "scale");
        Vector3 read = transform.localScale();
        FieldTraits<Vector3>::Read(*scale, read, context_);
        transform.SetLocalScale(read);
    }
}

// Takes either a whole nested entry, for the template's root, or one entry of "overrides", for an
// object inside. It looks only at the keys both share, so the others need no filtering.
void TemplateBuilder::ApplyOverride(const nlohmann::json& value, GameObject& object) {
    ReadProperties(value, object);
    if (const nlohmann::json* components = Find(value, "components")) {
        ContextPlace place(context_, "components");
        ApplyComponentOverrides(*components, object);
    }
}

// Here "components" is an object keyed by type name, not a list, because the components exist
// already and only have to be found.
void TemplateBuilder::ApplyComponentOverrides(const nlohmann::json& value, GameObject& object) {
    if (!value.is_object()) {
        context_.Fail("expected an object of component types and their changed fields");
    }
    for (const auto& [typeName, fields] : value.items()) {
        context_.Collect([&, &typeName = typeName, &fields = fields] {
            ApplyComponentOverride(typeName, fields, object);
        });
    }
}

void TemplateBuilder::ApplyComponentOverride(const std::string& typeName,
                                             const nlohmann::json& fields, GameObject& object) {
    ContextPlace place(context_, typeName);
    Component* component = FindComponentByTypeName(object, typeName);
    if (component == nullptr || component->type() == nullptr) {
        // The name may carry a suffix after '#', which is cut off for the registry: "Gun#2" gives
        // "Gun". Without a '#', find returns npos and substr keeps the whole name.
        const std::string type = typeName.substr(0, typeName.find('#'));
        // "Transform" is let through by name, so that it gets the fitting message below and not
        // the one for an unknown type.
        if (type != "Transform" && TypeRegistry::Get().Find(type) == nullptr) {
            context_.Fail("unknown component type \"" + type + "\"" +
                          DidYouMean(type, ComponentTypeNames()));
        }
        // A component was found but has no registered type, which is the transform's case. Its
        // values have their own key.
        if (component != nullptr) {
            context_.Fail("the transform is changed through \"transform\"");
        }
        // The type is known but this object has none. The name is shown as written, suffix
        // included, since an object may have the type but not the one asked for.
        context_.Fail("\"" + object.name() + "\" has no " + typeName);
    }
    if (!fields.is_object()) {
        context_.Fail("expected an object of changed fields");
    }
    // With isNew false, ReadFields would hand this key to ReadField as if it were a field, so it
    // is refused here with a clearer message.
    if (fields.contains("type")) {
        ContextPlace at(context_, "type");
        context_.Fail("an override cannot change a component's type");
    }
    ReadFields(fields, *component, false);
}

}  // namespace sky
