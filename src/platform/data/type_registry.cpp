/*
 * Keeps the descriptions of types and works on values through them. The registry owns each
 * TypeInfo and finds it by name and category or by C++ type; a TypeInfo walks its chain of bases
 * to find fields and operations, or to copy and remap a component. Fields get at their owner
 * through untyped pointers, so the component code casts to the level that declares the field
 * first. The free functions build on this to check and read data, write records, and call an
 * operation by its name.
 */
#include "platform/data/type_registry.h"

#include "platform/scene/world.h"

namespace sky {

const char* CategoryName(TypeCategory category) {
    switch (category) {
        case TypeCategory::Component:
            return "component type";
        case TypeCategory::Record:
            return "record type";
        case TypeCategory::Node:
            return "node kind";
        case TypeCategory::Blackboard:
            return "blackboard kind";
        case TypeCategory::Enum:
            return "enumeration";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new category is not handled above.
    return "type";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    const TypeInfo* declaring = nullptr;
    return FindField(fieldName, declaring);
}

// Goes from this type up to its bases, so the nearest declaration of a name wins. Callers need the
// declaring type to cast the owner before using the field; it is left alone when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo*& declaring) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& field : type->fields) {
            if (field->name() == fieldName) {
                declaring = type;
                return field.get();
            }
        }
    }
    return nullptr;
}

// Gives the first match by name, whatever its number of arguments. The pointer refers into the
// type's own list, so it holds only while that list is not changed.
const OpInfo* TypeInfo::FindOp(std::string_view opName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& op : type->ops) {
            if (op.name == opName) {
                return &op;
            }
        }
    }
    return nullptr;
}

// Looks for an exact match along the whole chain before settling for the name alone. A base's
// operation with the right number of arguments is therefore preferred to a derived one with
// another number.
const OpInfo* TypeInfo::FindOp(std::string_view opName, std::size_t arity) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& op : type->ops) {
            if (op.name == opName && op.arity == arity) {
                return &op;
            }
        }
    }
    // With no exact match, an operation of that name is still returned, so null means that the
    // name itself is unknown.
    return FindOp(opName);
}

// Compares addresses, which works because the registry holds one TypeInfo for each C++ type. A
// type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        if (type == &other) {
            return true;
        }
    }
    return false;
}

// A type without a create function is abstract. The new component is tied to its description here,
// so code that calls create directly would have to set the type and the hook mask itself.
std::unique_ptr<Component> TypeInfo::Create() const {
    if (create == nullptr) {
        throw InvalidCastError("type " + name + " is abstract and cannot be created");
    }
    std::unique_ptr<Component> component = create();
    component->type_ = this;
    component->hookMask_ = hookMask;
    return component;
}

Component* TypeInfo::AddTo(GameObject& object) const {
    if (addTo == nullptr) {
        throw InvalidCastError("type " + name + " is abstract and cannot be created");
    }
    return addTo(object);
}

// Makes a throwaway object and writes out its fields, so the defaults are whatever the constructor
// sets. A type that cannot be made gives an empty object.
nlohmann::json TypeInfo::Defaults() const {
    nlohmann::json out = nlohmann::json::object();
    if (make == nullptr) {
        return out;
    }
    // The object is held as void, so the pointer needs the type's own destroy function. It also
    // frees the object if writing a field throws.
    std::unique_ptr<void, void (*)(void*)> object(make(), destroy);
    std::vector<const TypeInfo*> levels;
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        // Inserting at the front puts the bases first: for C derived from B derived from A the
        // order is A, B, C. A field of the same name in a derived type thus overwrites the base's
        // default.
        levels.insert(levels.begin(), type);
    }
    for (const TypeInfo* level : levels) {
        const void* owner = level->castConst(object.get());
        for (const auto& field : level->fields) {
            out[field->name()] = field->Write(owner);
        }
    }
    return out;
}

// Copies the bases' fields first, then this level's. Both components must be of this type or
// derived from it, since the casts below rely on it.
void TypeInfo::CopyFields(const Component& source, Component& destination) const {
    if (const TypeInfo* parent = base()) {
        parent->CopyFields(source, destination);
    }
    const void* from = castConst(static_cast<const Component*>(&source));
    // Each level casts anew, because a base part may lie at another address than the whole object.
    void* to = cast(static_cast<Component*>(&destination));
    for (const auto& field : fields) {
        field->Copy(from, to);
    }
}

// Follows the same path as CopyFields, but changes one component in place.
void TypeInfo::RemapFields(Component& component, const RemapTable& table) const {
    if (const TypeInfo* parent = base()) {
        parent->RemapFields(component, table);
    }
    void* owner = cast(static_cast<Component*>(&component));
    for (const auto& field : fields) {
        field->Remap(owner, table);
    }
}

TypeRegistry& TypeRegistry::Get() {
    // Built on the first call, so code that registers types during static initialization finds it
    // ready in whatever order the source files are initialized.
    static TypeRegistry registry;
    return registry;
}

// Returns true the first time a folder is named and false after that, so a caller can tell whether
// its work was already begun.
bool TypeRegistry::BeginFolder(std::string_view folder) {
    for (const std::string& done : folders_) {
        if (done == folder) {
            return false;
        }
    }
    folders_.emplace_back(folder);
    return true;
}

// Names are unique only within a category, so a record and a component may share one.
const TypeInfo* TypeRegistry::Find(std::string_view name, TypeCategory category) const {
    for (const auto& type : types_) {
        if (type->category == category && type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) const {
    for (const auto& type : types_) {
        if (type->cppType == cppType) {
            return type.get();
        }
    }
    return nullptr;
}

// Both checks come before anything is stored, so a refused type leaves the registry as it was. The
// C++ type must be new across all categories, the name only within its own.
TypeInfo& TypeRegistry::Add(std::string name, TypeCategory category, std::type_index cppType) {
    if (Find(name, category) != nullptr) {
        throw DuplicateKeyError(std::string(CategoryName(category)) + " " + name);
    }
    if (Find(cppType) != nullptr) {
        throw DuplicateKeyError(std::string(CategoryName(category)) + " " + name +
                                ": its C++ type is registered already");
    }
    // Each TypeInfo has its own allocation, so the returned reference and the pointers from Find
    // stay valid as the list grows.
    types_.push_back(std::make_unique<TypeInfo>());
    TypeInfo& info = *types_.back();
    info.name = std::move(name);
    info.category = category;
    info.cppType = cppType;
    return info;
}

const std::vector<std::pair<std::string, long long>>* EnumValuesOf(const TypeInfo* info) {
    return info != nullptr ? &info->enumValues : nullptr;
}

void CheckEnumNumber(const std::vector<std::pair<std::string, long long>>& names, long long number,
                     ReadContext& context) {
    // With no names declared there is nothing to check against, so any number passes.
    if (names.empty()) {
        return;
    }
    std::string known;
    for (const auto& [name, value] : names) {
        if (value == number) {
            return;
        }
        // Builds the list for the message while searching: with Idle 0 and Run 1, the number 5 is
        // reported as none of "Idle (0), Run (1)".
        known += (known.empty() ? "" : ", ") + name + " (" + std::to_string(value) + ")";
    }
    context.Fail("enumeration value " + std::to_string(number) + " is none of " + known);
}

// Runs the parameter's own check first, then its bounds. Either bound may be missing, and both are
// inclusive.
void CheckArgument(const ParamInfo& param, const nlohmann::json& value, ReadContext& context) {
    if (param.check != nullptr) {
        param.check(value, context);
    }
    // A value that is not a number has no range to test, so it is left to the parameter's own
    // check.
    if (!value.is_number() || (!param.min && !param.max)) {
        return;
    }
    const double number = value.get<double>();
    if ((param.min && number < *param.min) || (param.max && number > *param.max)) {
        const auto text = [](double bound) {
            // Written as JSON to keep bounds short: 0.5 shows as "0.5", where std::to_string would
            // give "0.500000".
            nlohmann::json shown = bound;
            return shown.dump();
        };
        context.Fail("argument " + value.dump() + " is outside " +
                     (param.min ? text(*param.min) : std::string("-inf")) + " to " +
                     (param.max ? text(*param.max) : std::string("inf")));
    }
}

// Unlike the template builder, this does not collect problems: the first one ends the read, and
// fields read before it have already been changed in the record.
void ReadRecord(const TypeInfo* info, void* record, const nlohmann::json& value,
                ReadContext& context) {
    if (info == nullptr) {
        context.Fail("this field's type is not declared as a record and cannot be read");
    }
    if (!value.is_object()) {
        context.Fail("expected an object (a " + info->name + ")");
    }
    for (const auto& [key, fieldValue] : value.items()) {
        context.Enter(key);
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            context.Fail("unknown field \"" + key + "\" of " + info->name);
        }
        field->Read(record, fieldValue, context);
        context.Leave();
    }
    // Tests presence only, as the values that were given have been read by now.
    for (const auto& field : info->fields) {
        if (field->required() && !value.contains(field->name())) {
            context.Fail("missing required field \"" + field->name() + "\" of " + info->name);
        }
    }
}

// A type that is not declared as a record has no known fields, so there is nothing to remap.
void RemapRecord(const TypeInfo* info, void* record, const RemapTable& table) {
    if (info == nullptr) {
        return;
    }
    for (const auto& field : info->fields) {
        field->Remap(record, table);
    }
}

nlohmann::json WriteRecord(const TypeInfo* info, const void* record) {
    if (info == nullptr) {
        return nullptr;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& field : info->fields) {
        out[field->name()] = field->Write(record);
    }
    return out;
}

namespace {

// Searches depth first, an object's own components before its children. An inactive object hides
// everything below it, and asking for activeSelf is enough because the objects above were found
// active on the way down.
Component* FindLiveComponentBelow(const GameObject& object, const TypeInfo& type) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
        // Components without a registered type are passed over. IsA also accepts a component of a
        // derived type.
        if (component.type() != nullptr && component.type()->IsA(type)) {
            return &component;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (Component* found = FindLiveComponentBelow(object.child(i), type)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Component* FindLiveComponent(World& world, const TypeInfo& type) {
    Component* found = nullptr;
    // The roots are tried in order and the first match ends the loop, so with several candidates
    // the earliest in the tree is used.
    for (std::size_t i = 0; i < world.rootCount() && found == nullptr; ++i) {
        found = FindLiveComponentBelow(world.root(i), type);
    }
    return found;
}

// Splits at the first dot, so "Door.Open" means the operation "Open" of the type "Door". Each step
// that finds nothing throws its own error, and nothing is invoked before all of them have
// succeeded.
void InvokeByName(World& world, std::string_view qualifiedName, const std::vector<OpArg>& args) {
    const std::size_t dot = qualifiedName.find('.');
    if (dot == std::string_view::npos) {
        throw MissingKeyError("operation " + std::string(qualifiedName) + " (expected Type.Name)");
    }
    const std::string_view typeName = qualifiedName.substr(0, dot);
    const std::string_view opName = qualifiedName.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (type == nullptr) {
        throw MissingKeyError("component type " + std::string(typeName));
    }
    const OpInfo* op = type->FindOp(opName, args.size());
    if (op == nullptr) {
        throw MissingKeyError("operation " + std::string(qualifiedName));
    }
    // Stays null for a static operation, which needs no component in the world.
    Component* self = nullptr;
    if (!op->isStatic) {
        self = FindLiveComponent(world, *type);
        if (self == nullptr) {
            throw MissingReferenceError("no active " + std::string(typeName) + " for " +
                                        std::string(qualifiedName));
        }
    }
    op->invoke(self, args);
}

}  // namespace sky
