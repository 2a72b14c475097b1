#include "ai/blackboard/blackboard_kind.h"

namespace sky {
namespace {

const auto kDeclared = DeclareBlackboard<Blackboard>("Blackboard")
                           .Field("navMeshAgent", &Blackboard::navMeshAgent)
                           .Field("owner", &Blackboard::owner);

template <class Map, class V>
void AddUnique(Map& map, const std::string& name, const V& value) {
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

const BlackboardField* BlackboardKind::FindField(std::string_view fieldName,
                                                 const BlackboardKind*& declaring) const {
    for (const BlackboardKind* level = this; level != nullptr; level = level->base()) {
        for (const BlackboardField& field : level->fields) {
            if (field.info->name() == fieldName) {
                declaring = level;
                return &field;
            }
        }
    }
    return nullptr;
}

BlackboardKinds& BlackboardKinds::Get() {
    static BlackboardKinds kinds;
    return kinds;
}

const BlackboardKind* BlackboardKinds::Find(std::string_view name) const {
    for (const auto& [type, kind] : kinds_) {
        if (kind->name == name) {
            return kind.get();
        }
    }
    return nullptr;
}

const BlackboardKind* BlackboardKinds::Find(std::type_index type) const {
    for (const auto& [entryType, kind] : kinds_) {
        if (entryType == type) {
            return kind.get();
        }
    }
    return nullptr;
}

BlackboardKind& BlackboardKinds::Add(std::string name, std::type_index type) {
    auto kind = std::make_unique<BlackboardKind>();
    kind->name = std::move(name);
    kinds_.emplace_back(type, std::move(kind));
    return *kinds_.back().second;
}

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
