#pragma once
// Node kinds are registered types (platform/data/type_registry.h) of the node category: every
// node class is declared with its name (the name tree assets use), its base, its parameters
// and its key-selector fields, in the registry's one shape (ai/nodes/register_types.cpp):
//
//   registry.Declare<BehaviorWaitNode, BehaviorActionNode>("BehaviorWaitNode")
//       .Field("duration", &BehaviorWaitNode::duration).NotNegative()
//       .Field("randomRange", &BehaviorWaitNode::randomRange);
//
// Parameters are what Clone copies and what a tree asset may set; a field marked
// Selects(BlackboardKeyKind::...) is a key selector that SetBlackboard also binds, declared
// with the kind of key the node reads through it so that a tree asset naming a key its
// blackboard lacks is refused when it loads. NotNegative: data may not set it below 0.
#include <string_view>
#include <type_traits>

#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/blackboard/blackboard_kind.h"
#include "ai/tree/behavior_node.h"
#include "platform/data/field_info.h"
#include "platform/data/type_registry.h"

namespace sky {

template <class T>
struct ReflectedRoot<T, std::enable_if_t<std::is_base_of_v<BehaviorNode, T>>> {
    using type = BehaviorNode;
    static constexpr TypeCategory kCategory = TypeCategory::Node;
};

template <class N>
const NodeKind* NodeKindOf() {
    return TypeSlot<N>::info;
}

inline const NodeKind* FindNodeKind(std::string_view name) {
    return TypeRegistry::Get().Find(name, TypeCategory::Node);
}

// The key kind a field of a node kind selects, or None for a plain parameter.
inline BlackboardKeyKind SelectedKeyKind(const FieldInfo& field) {
    return field.selectsKey() < 0 ? BlackboardKeyKind::None
                                  : static_cast<BlackboardKeyKind>(field.selectsKey());
}

// The key selector a selecting field of level (a kind of node, or one of its bases) holds.
inline BlackboardKeySelector& SelectorOf(const NodeKind& level, const FieldInfo& field,
                                         BehaviorNode& node) {
    return *static_cast<BlackboardKeySelector*>(
        field.Address(level.cast(static_cast<BehaviorNode*>(&node))));
}

}  // namespace sky
