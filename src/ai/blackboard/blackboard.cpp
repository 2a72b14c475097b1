/*
 * Moves values between a kind's declared fields and the string-keyed tables. SetupBlackboard and
 * Clone both walk from a kind up through its bases and handle the declared fields level by level,
 * the first filling tables, the second filling another object's fields. Clone leaves the tables
 * empty, so a copy needs its own SetupBlackboard before its declared keys can be read.
 */
#include "ai/blackboard/blackboard.h"

#include <typeindex>

#include "ai/blackboard/blackboard_kind.h"

namespace sky {

const BlackboardKind& Blackboard::kind() const {
    // typeid(*this) gives the dynamic type, so an undeclared subclass of a declared kind throws
    // here and does not pass as its base.
    const BlackboardKind* found = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
    if (found == nullptr) {
        throw MissingKeyError(std::string("blackboard kind ") + typeid(*this).name() +
                              " was never declared");
    }
    return *found;
}

void Blackboard::SetupBlackboard(const BlackboardKind& blackboardType) {
    if (!kind().IsA(blackboardType)) {
        throw InvalidCastError("blackboard is not a " + blackboardType.name);
    }
    // The walk starts at the requested kind, not at kind(): passing a base kind leaves the
    // subclass's own fields out of the tables.
    for (const BlackboardKind* level = &blackboardType; level != nullptr; level = level->base()) {
        const void* self = level->castConst(static_cast<const Blackboard*>(this));
        for (const auto& field : level->fields) {
            const BlackboardKeyKind keyKind = KeyKindOf(*field);
            if (keyKind != BlackboardKeyKind::None) {
                AddBlackboardKey(*this, keyKind, field->name(),
                                 field->Address(const_cast<void*>(self)));
            }
        }
    }
}

std::shared_ptr<Blackboard> Blackboard::Clone() const {
    const BlackboardKind& own = kind();
    std::shared_ptr<Blackboard> copy = own.New<Blackboard>();
    for (const BlackboardKind* level = &own; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            field->Copy(level->castConst(static_cast<const Blackboard*>(this)),
                        level->cast(copy.get()));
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
    // Adds or overwrites. Setting a declared bool name before SetupBlackboard makes that later
    // call throw DuplicateKeyError, because the name is already in the table.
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
