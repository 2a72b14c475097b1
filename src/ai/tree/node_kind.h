#pragma once
// Node kinds: every node class declares its name (the name tree assets use), its base, its
// parameters and its key-selector fields, in one list next to it:
//
//   const auto kDeclared = DeclareNode<BehaviorWaitNode, BehaviorActionNode>("BehaviorWaitNode")
//       .Field("duration", &BehaviorWaitNode::duration)
//       .Field("randomRange", &BehaviorWaitNode::randomRange);
//
// Parameters are what Clone copies and what a tree asset may set; Selector fields are
// parameters that SetBlackboard also binds, declared with the kind of key the node reads through
// them so that a tree asset naming a key its blackboard lacks is refused when it loads.
// NotNegative marks the parameter declared last as one that data may not set below 0.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/blackboard/blackboard_kind.h"
#include "ai/tree/behavior_node.h"
#include "platform/data/field_info.h"
#include "platform/data/type_registry.h"

namespace sky {

// A key-selector field of a node kind.
struct NodeSelector {
    std::string name;
    BlackboardKeyKind keyKind;  // the table the node reads and writes through it
    std::function<BlackboardKeySelector&(BehaviorNode&)> get;
};

struct NodeKind {
    std::string name;
    const NodeKind* (*baseOf)() = nullptr;
    std::unique_ptr<BehaviorNode> (*create)() = nullptr;  // null for abstract kinds
    void* (*cast)(BehaviorNode*) = nullptr;
    const void* (*castConst)(const BehaviorNode*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<NodeSelector> selectors;
    std::vector<const FieldInfo*> notNegative;  // of this kind's own fields

    const NodeKind* base() const { return baseOf != nullptr ? baseOf() : nullptr; }
    const FieldInfo* FindField(std::string_view fieldName, const NodeKind*& declaring) const;
    bool IsNotNegative(const FieldInfo* field) const;
};

class NodeKinds {
public:
    static NodeKinds& Get();
    const NodeKind* Find(std::string_view name) const;
    const NodeKind* Find(std::type_index type) const;
    NodeKind& Add(std::string name, std::type_index type);

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<NodeKind>>> kinds_;
};

template <class N>
const NodeKind* NodeKindOf() {
    return NodeKinds::Get().Find(std::type_index(typeid(N)));
}

template <class N>
class NodeBuilder {
public:
    explicit NodeBuilder(NodeKind& kind) : kind_(&kind) {}

    template <class F>
    NodeBuilder& Field(std::string name, F N::*member) {
        kind_->fields.push_back(std::make_unique<MemberField<N, F>>(std::move(name), member));
        return *this;
    }
    NodeBuilder& Selector(std::string name, BlackboardKeySelector N::*member,
                          BlackboardKeyKind keyKind) {
        Field(name, member);
        kind_->selectors.push_back(
            {std::move(name), keyKind, [member](BehaviorNode& node) -> BlackboardKeySelector& {
                 return static_cast<N&>(node).*member;
             }});
        return *this;
    }
    NodeBuilder& NotNegative() {
        kind_->notNegative.push_back(kind_->fields.back().get());
        return *this;
    }

    // A base kind that trees cannot name as a node (it has no behaviour of its own).
    NodeBuilder& Abstract() {
        kind_->create = nullptr;
        return *this;
    }

private:
    NodeKind* kind_;
};

template <class N, class Base = BehaviorNode>
NodeBuilder<N> DeclareNode(std::string name) {
    NodeKind& kind = NodeKinds::Get().Add(std::move(name), typeid(N));
    if constexpr (!std::is_same_v<N, Base>) {
        kind.baseOf = [] { return NodeKindOf<Base>(); };
    }
    if constexpr (!std::is_abstract_v<N>) {
        kind.create = []() -> std::unique_ptr<BehaviorNode> { return std::make_unique<N>(); };
    }
    kind.cast = [](BehaviorNode* node) -> void* { return static_cast<N*>(node); };
    kind.castConst = [](const BehaviorNode* node) -> const void* {
        return static_cast<const N*>(node);
    };
    return NodeBuilder<N>(kind);
}

}  // namespace sky
