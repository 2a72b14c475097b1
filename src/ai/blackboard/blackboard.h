#pragma once
// Blackboard: the memory that the nodes of one running tree share. Five tables of named
// values, one per key kind, plus direct references to the owning agent's transform and
// navigation agent. A blackboard kind is a subclass that declares its keys as public fields
// (see blackboard_kind.h); SetupBlackboard turns those fields into table entries, after which
// a field and its entry are independent.
//
// Reading a name that its kind's table does not hold throws MissingKeyError (a key of another
// kind with that name does not count); writing a name adds it. There is no removal.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/errors.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace sky {

struct TypeInfo;
using BlackboardKind = TypeInfo;  // a registered type of the blackboard category

class Blackboard {
public:
    Blackboard() = default;
    virtual ~Blackboard() = default;
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    // Saved with the asset; the tree runner sets them on its clone.
    Ref<NavMeshAgent> navMeshAgent;
    Ref<Transform> owner;

    // Never saved, copied or replaced.
    std::unordered_map<std::string, bool> boolVariables;
    std::unordered_map<std::string, std::string> stringVariables;
    std::unordered_map<std::string, std::int32_t> intVariables;
    std::unordered_map<std::string, Ref<Transform>> transformVariables;
    std::unordered_map<std::string, Ref<Object>> objectVariables;

    // The declared kind of this blackboard (its most derived registered type).
    const BlackboardKind& kind() const;

    // Registers the declared fields of blackboardType as keys: the kind's own fields first,
    // then those it inherits. DuplicateKeyError at the first name already registered (the keys
    // before it stay); InvalidCastError when this blackboard is not of that kind.
    void SetupBlackboard(const BlackboardKind& blackboardType);
    void SetupBlackboard() { SetupBlackboard(kind()); }
    // A blackboard of the same kind with the saved fields copied and empty tables.
    [[nodiscard]] std::shared_ptr<Blackboard> Clone() const;

    bool GetBoolValue(const std::string& propertyName) const;
    const std::string& GetStringValue(const std::string& propertyName) const;
    std::int32_t GetIntValue(const std::string& propertyName) const;
    Transform* GetTransformValue(const std::string& propertyName) const;
    // Null for an empty (or destroyed) entry; InvalidCastError for an entry of another kind.
    template <class T = Object>
    T* GetObjectValue(const std::string& propertyName) const;

    void SetBoolValue(const std::string& propertyName, bool value);
    void SetStringValue(const std::string& propertyName, std::string value);
    void SetIntValue(const std::string& propertyName, std::int32_t value);
    void SetTransformValue(const std::string& propertyName, Transform* value);
    void SetObjectValue(const std::string& propertyName, Object* value);

private:
    template <class Map>
    static const typename Map::mapped_type& Lookup(const Map& map, const std::string& name);
};

template <class Map>
const typename Map::mapped_type& Blackboard::Lookup(const Map& map, const std::string& name) {
    const auto it = map.find(name);
    if (it == map.end()) {
        throw MissingKeyError(name);
    }
    return it->second;
}

template <class T>
T* Blackboard::GetObjectValue(const std::string& propertyName) const {
    Object* object = Lookup(objectVariables, propertyName).Get();
    if (object == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, Object>) {
        return object;
    } else {
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            throw InvalidCastError("blackboard key " + propertyName + " holds another kind");
        }
        return typed;
    }
}

}  // namespace sky
