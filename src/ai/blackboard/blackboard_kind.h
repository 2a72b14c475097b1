#pragma once
// Blackboard kinds are registered types (platform/data/type_registry.h) of the blackboard
// category. Each kind lists its public fields once, in declaration order
// (ai/pawn/register_types.cpp):
//
//   registry.Declare<PawnBlackboard, Blackboard>("PawnBlackboard")
//       .Field("isSeeTarget", &PawnBlackboard::isSeeTarget)
//       .Field("target", &PawnBlackboard::target);
//
// A field becomes a key only when its declared type is exactly one of the five key kinds:
// bool, 32-bit int, string, Ref<Transform>, or a plain Ref<Object>. Anything else (floats,
// vectors, a reference to a specific component kind such as the navigation agent, lists) is
// saved and copied with the asset but is never a key.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "ai/blackboard/blackboard.h"
#include "platform/data/field_info.h"
#include "platform/data/type_registry.h"

namespace sky {

enum class BlackboardKeyKind { None, Bool, Int, String, Transform, Object };

// "bool", "int", "string", "transform", "object" (and "no" for None), for messages.
const char* KeyKindName(BlackboardKeyKind kind);

template <class T>
struct ReflectedRoot<T, std::enable_if_t<std::is_base_of_v<Blackboard, T>>> {
    using type = Blackboard;
    static constexpr TypeCategory kCategory = TypeCategory::Blackboard;
};

// The key kind of a blackboard field, from its declared C++ type.
BlackboardKeyKind KeyKindOf(const FieldInfo& field);

template <class K>
const BlackboardKind* BlackboardKindOf() {
    return TypeSlot<K>::info;
}

inline const BlackboardKind* FindBlackboardKind(std::string_view name) {
    return TypeRegistry::Get().Find(name, TypeCategory::Blackboard);
}

// Adds a key to the table of its kind; DuplicateKeyError when the name is already there.
void AddBlackboardKey(Blackboard& board, BlackboardKeyKind kind, const std::string& name,
                      const void* value);

}  // namespace sky
