#include "ai/blackboard/blackboard.h"

#include <typeindex>

#include "ai/blackboard/blackboard_kind.h"

namespace sky {

const BlackboardKind& Blackboard::kind() const {
    const BlackboardKind* found = BlackboardKinds::Get().Find(std::type_index(typeid(*this)));
    if (found == nullptr) {
        throw MissingKeyError(std::string("blackboard kind ") + typeid(*this).name() +
                              " was never declared");
    }
    return *found;
}

void Blackboard::SetupBlackboard(const BlackboardKind& blackboardType) {
    for (const BlackboardKind* level = &blackboardType; level != nullptr; level = level->base()) {
        const void* self = level->castConst(this);
        if (self == nullptr) {
            throw InvalidCastError("blackboard is not a " + level->name);
        }
        for (const BlackboardField& field : level->fields) {
            if (field.addKey) {
                field.addKey(*this, self, field.info->name());
            }
        }
    }
}

std::shared_ptr<Blackboard> Blackboard::Clone() const {
    const BlackboardKind& own = kind();
    std::shared_ptr<Blackboard> copy = own.create();
    for (const BlackboardKind* level = &own; level != nullptr; level = level->base()) {
        for (const BlackboardField& field : level->fields) {
            field.info->Copy(level->castConst(this), level->cast(copy.get()));
        }
    }
    return copy;
}

bool Blackboard::GetBoolValue(const std::string& propertyName) const {
    return Lookup(boolVariables, propertyName);
}

const std::string& Blackboard::GetStringValue(const std::string& propertyName) const {
    return Lookup(stringVariables, propertyName);
}

std::int32_t Blackboard::GetIntValue(const std::string& propertyName) const {
    return Lookup(intVariables, propertyName);
}

Transform* Blackboard::GetTransformValue(const std::string& propertyName) const {
    return Lookup(transformVariables, propertyName).Get();
}

void Blackboard::SetBoolValue(const std::string& propertyName, bool value) {
    boolVariables[propertyName] = value;
}

void Blackboard::SetStringValue(const std::string& propertyName, std::string value) {
    stringVariables[propertyName] = std::move(value);
}

void Blackboard::SetIntValue(const std::string& propertyName, std::int32_t value) {
    intVariables[propertyName] = value;
}

void Blackboard::SetTransformValue(const std::string& propertyName, Transform* value) {
    transformVariables[propertyName] = Ref<Transform>(value);
}

void Blackboard::SetObjectValue(const std::string& propertyName, Object* value) {
    objectVariables[propertyName] = Ref<Object>(value);
}

}  // namespace sky
