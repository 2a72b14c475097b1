#include "platform/data/type_registry.h"

#include "platform/scene/world.h"

namespace sky {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& field : type->fields) {
            if (field->name() == fieldName) {
                return field.get();
            }
        }
    }
    return nullptr;
}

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

const OpInfo* TypeInfo::FindOp(std::string_view opName, std::size_t arity) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        for (const auto& op : type->ops) {
            if (op.name == opName && op.arity == arity) {
                return &op;
            }
        }
    }
    return FindOp(opName);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base()) {
        if (type == &other) {
            return true;
        }
    }
    return false;
}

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

void TypeInfo::CopyFields(const Component& source, Component& destination) const {
    if (const TypeInfo* parent = base()) {
        parent->CopyFields(source, destination);
    }
    const void* from = castConst(&source);
    void* to = cast(&destination);
    for (const auto& field : fields) {
        field->Copy(from, to);
    }
}

void TypeInfo::RemapFields(Component& component, const RemapTable& table) const {
    if (const TypeInfo* parent = base()) {
        parent->RemapFields(component, table);
    }
    void* owner = cast(&component);
    for (const auto& field : fields) {
        field->Remap(owner, table);
    }
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& type : types_) {
        if (type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    if (Find(name) != nullptr) {
        throw DuplicateKeyError("component type " + name);
    }
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

namespace detail {

void CheckNamedEnumValue(const std::vector<std::pair<std::string, int>>& names, long long value,
                         ReadContext& context) {
    if (names.empty()) {
        return;
    }
    std::string known;
    for (const auto& [name, number] : names) {
        if (number == value) {
            return;
        }
        known += (known.empty() ? "" : ", ") + name + " (" + std::to_string(number) + ")";
    }
    context.Fail("enumeration value " + std::to_string(value) + " is none of " + known);
}

}  // namespace detail

namespace {

Component* FindLiveComponentBelow(const GameObject& object, const TypeInfo& type) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& component = object.component(i);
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
    for (std::size_t i = 0; i < world.rootCount() && found == nullptr; ++i) {
        found = FindLiveComponentBelow(world.root(i), type);
    }
    return found;
}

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
