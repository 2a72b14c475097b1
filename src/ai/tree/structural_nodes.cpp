/*
 * Declares the structural node kinds during static initialisation and implements how they spread
 * forced states, clone their subtrees and tick. Composite and decorator nodes change their own
 * state before their children's, while the root only relays. Cloning recurses through CloneChild,
 * each level building its own node first and then attaching cloned children.
 */
#include "ai/tree/behavior_action_node.h"
#include "ai/tree/behavior_composite_node.h"
#include "ai/tree/behavior_decorator_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
namespace {

// The variable exists for its initialiser: running the lambda performs the declarations before
// main's code needs them.
const bool kDeclared = [] {
    DeclareNode<BehaviorActionNode, BehaviorNode>("BehaviorActionNode");
    DeclareNode<BehaviorCompositeNode, BehaviorNode>("BehaviorCompositeNode");
    DeclareNode<BehaviorDecoratorNode, BehaviorNode>("BehaviorDecoratorNode");
    DeclareNode<BehaviorRootNode, BehaviorNode>("BehaviorRootNode");
    return true;
}();

std::unique_ptr<BehaviorNode> CloneChild(const std::unique_ptr<BehaviorNode>& child,
                                         const BehaviorNode& parent) {
    // The message names the parent's kind, since an empty entry has no node to describe.
    if (child == nullptr) {
        throw MissingReferenceError("a child of node " + parent.kind().name + " is missing");
    }
    return child->Clone();
}

}  // namespace

void BehaviorCompositeNode::UpdateState(State newState) {
    ForceOwnState(newState);
    for (const auto& entry : children) {
        // Empty entries are tolerated when a state is forced, but make Clone throw.
        if (entry != nullptr) {
            entry->UpdateState(newState);
        }
    }
}

std::unique_ptr<BehaviorNode> BehaviorCompositeNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    // The base Clone builds an object of this node's registered kind, so the downcast matches.
    auto& composite = static_cast<BehaviorCompositeNode&>(*copy);
    composite.children.clear();
    composite.children.reserve(children.size());
    for (const auto& entry : children) {
        // If a child throws, the partly filled copy is released by its unique_ptr and this node
        // stays unchanged.
        composite.children.push_back(CloneChild(entry, *this));
    }
    return copy;
}

void BehaviorDecoratorNode::UpdateState(State newState) {
    ForceOwnState(newState);
    if (child != nullptr) {
        child->UpdateState(newState);
    }
}

std::unique_ptr<BehaviorNode> BehaviorDecoratorNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    static_cast<BehaviorDecoratorNode&>(*copy).child = CloneChild(child, *this);
    return copy;
}

// The root's own state stays as it was, so the tree goes on ticking after a forced Failure below
// it.
void BehaviorRootNode::UpdateState(State newState) {
    if (child != nullptr) {
        child->UpdateState(newState);
    }
}

std::unique_ptr<BehaviorNode> BehaviorRootNode::Clone() const {
    std::unique_ptr<BehaviorNode> copy = BehaviorNode::Clone();
    static_cast<BehaviorRootNode&>(*copy).child = CloneChild(child, *this);
    return copy;
}

BehaviorNode::State BehaviorRootNode::OnUpdate() {
    if (child == nullptr) {
        throw MissingReferenceError("the root node has no child");
    }
    // The result is dropped; a child that finished has cleared isStarted and so begins again on
    // the next tick.
    child->Update();
    return State::Running;
}

}  // namespace sky
