/*
 * Sorts fields into key kinds and stores their values in the matching table. KeyKindOf picks the
 * kind from the field's C++ type, and AddBlackboardKey relies on that choice to cast an untyped
 * address back, so the two must list the same types.
 */
#include "ai/blackboard/blackboard_kind.h"

namespace sky {
namespace {

template <class Map, class V>
void AddUnique(Map& map, const std::string& name, const V& value) {
    // When the name exists, emplace leaves the old value alone and reports false. Names are unique
    // per table only: a bool and an int key may share one.
    if (!map.emplace(name, value).second) {
        throw DuplicateKeyError(name);
    }
}

}  // namespace

const char* KeyKindName(BlackboardKeyKind kind) {
    switch (kind) {
        case BlackboardKeyKind::Bool:
            return "bool";
        case BlackboardKeyKind::Int:
            return "int";
        case BlackboardKeyKind::String:
            return "string";
        case BlackboardKeyKind::Transform:
            return "transform";
        case BlackboardKeyKind::Object:
            return "object";
        case BlackboardKeyKind::None:
            break;
    }
    return "no";
}

// Compares exact types. Of the base blackboard's fields, owner is a Ref<Transform> and becomes a
// Transform key, while navMeshAgent is a Ref<NavMeshAgent> and gives None.
BlackboardKeyKind KeyKindOf(const FieldInfo& field) {
    const std::type_info& type = field.valueType();
    if (type == typeid(bool)) {
        return BlackboardKeyKind::Bool;
    }
    if (type == typeid(std::int32_t)) {
        return BlackboardKeyKind::Int;
    }
    if (type == typeid(std::string)) {
        return BlackboardKeyKind::String;
    }
    if (type == typeid(Ref<Transform>)) {
        return BlackboardKeyKind::Transform;
    }
    if (type == typeid(Ref<Object>)) {
        return BlackboardKeyKind::Object;
    }
    return BlackboardKeyKind::None;
}

// value must point to an object of exactly the type that kind stands for, since the casts are
// unchecked. The table keeps a copy, so the pointer is needed only during the call.
void AddBlackboardKey(Blackboard& board, BlackboardKeyKind kind, const std::string& name,
                      const void* value) {
    switch (kind) {
        case BlackboardKeyKind::Bool:
            AddUnique(board.boolVariables, name, *static_cast<const bool*>(value));
            break;
        case BlackboardKeyKind::Int:
            AddUnique(board.intVariables, name, *static_cast<const std::int32_t*>(value));
            break;
        case BlackboardKeyKind::String:
            AddUnique(board.stringVariables, name, *static_cast<const std::string*>(value));
            break;
        case BlackboardKeyKind::Transform:
            AddUnique(board.transformVariables, name, *static_cast<const Ref<Transform>*>(value));
            break;
        case BlackboardKeyKind::Object:
            AddUnique(board.objectVariables, name, *static_cast<const Ref<Object>*>(value));
            break;
        case BlackboardKeyKind::None:
            break;
    }
}

}  // namespace sky
