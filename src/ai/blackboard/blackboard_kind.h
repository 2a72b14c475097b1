#pragma once
// Blackboard kinds and their declaration lists. Each kind lists its public fields once, next to
// it, in declaration order:
//
//   const auto kDeclared = DeclareBlackboard<PawnBlackboard>("PawnBlackboard")
//       .Field("isSeeTarget", &PawnBlackboard::isSeeTarget)
//       .Field("target", &PawnBlackboard::target);
//
// A field becomes a key only when its declared type is exactly one of the five key kinds:
// bool, 32-bit int, string, Ref<Transform>, or a plain Ref<Object>. Anything else (floats,
// vectors, a reference to a specific component kind such as the navigation agent, lists) is
// saved and copied with the asset but is never a key.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ai/blackboard/blackboard.h"
#include "platform/data/field_info.h"
#include "platform/data/type_registry.h"

namespace sky {

enum class BlackboardKeyKind { None, Bool, Int, String, Transform, Object };

// "bool", "int", "string", "transform", "object" (and "no" for None), for messages.
const char* KeyKindName(BlackboardKeyKind kind);

template <class F>
constexpr BlackboardKeyKind KeyKindOf() {
    if constexpr (std::is_same_v<F, bool>) {
        return BlackboardKeyKind::Bool;
    } else if constexpr (std::is_same_v<F, std::int32_t>) {
        return BlackboardKeyKind::Int;
    } else if constexpr (std::is_same_v<F, std::string>) {
        return BlackboardKeyKind::String;
    } else if constexpr (std::is_same_v<F, Ref<Transform>>) {
        return BlackboardKeyKind::Transform;
    } else if constexpr (std::is_same_v<F, Ref<Object>>) {
        return BlackboardKeyKind::Object;
    } else {
        return BlackboardKeyKind::None;
    }
}

struct BlackboardField {
    std::unique_ptr<FieldInfo> info;  // read, copy and write, on an owner of the declaring kind
    BlackboardKeyKind keyKind = BlackboardKeyKind::None;
    // Adds the key of this field's current value to the blackboard (owner: the declaring kind).
    // Empty for fields that are no key.
    std::function<void(Blackboard& board, const void* owner, const std::string& name)> addKey;
};

struct BlackboardKind {
    std::string name;
    const BlackboardKind* (*baseOf)() = nullptr;
    std::unique_ptr<Blackboard> (*create)() = nullptr;
    // The blackboard seen as this kind, or null when it is not one.
    void* (*cast)(Blackboard*) = nullptr;
    const void* (*castConst)(const Blackboard*) = nullptr;
    std::vector<BlackboardField> fields;

    const BlackboardKind* base() const { return baseOf != nullptr ? baseOf() : nullptr; }
    const BlackboardField* FindField(std::string_view fieldName,
                                     const BlackboardKind*& declaring) const;
};

class BlackboardKinds {
public:
    static BlackboardKinds& Get();
    const BlackboardKind* Find(std::string_view name) const;
    const BlackboardKind* Find(std::type_index type) const;
    BlackboardKind& Add(std::string name, std::type_index type);

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<BlackboardKind>>> kinds_;
};

// Adds a key to the table of its kind; DuplicateKeyError when the name is already there.
void AddBlackboardKey(Blackboard& board, BlackboardKeyKind kind, const std::string& name,
                      const void* value);

template <class K>
class BlackboardBuilder {
public:
    explicit BlackboardBuilder(BlackboardKind& kind) : kind_(&kind) {}

    template <class F>
    BlackboardBuilder& Field(std::string name, F K::*member) {
        BlackboardField field;
        field.info = std::make_unique<MemberField<K, F>>(std::move(name), member);
        field.keyKind = KeyKindOf<F>();
        if constexpr (KeyKindOf<F>() != BlackboardKeyKind::None) {
            field.addKey = [member](Blackboard& board, const void* owner, const std::string& key) {
                const F& value = static_cast<const K*>(owner)->*member;
                AddBlackboardKey(board, KeyKindOf<F>(), key, &value);
            };
        }
        kind_->fields.push_back(std::move(field));
        return *this;
    }

private:
    BlackboardKind* kind_;
};

template <class K>
const BlackboardKind* BlackboardKindOf() {
    return BlackboardKinds::Get().Find(std::type_index(typeid(K)));
}

template <class K, class Base = Blackboard>
BlackboardBuilder<K> DeclareBlackboard(std::string name) {
    BlackboardKind& kind = BlackboardKinds::Get().Add(std::move(name), typeid(K));
    if constexpr (!std::is_same_v<K, Base>) {
        kind.baseOf = [] { return BlackboardKindOf<Base>(); };
    }
    kind.create = []() -> std::unique_ptr<Blackboard> { return std::make_unique<K>(); };
    kind.cast = [](Blackboard* board) -> void* { return dynamic_cast<K*>(board); };
    kind.castConst = [](const Blackboard* board) -> const void* {
        return dynamic_cast<const K*>(board);
    };
    return BlackboardBuilder<K>(kind);
}

}  // namespace sky
