/*
 * Ticks, walks, copies and binds a whole node graph through its root. GetChildren hides how each
 * structural kind stores its children, and Traverse builds on it to fill the node list in Clone
 * and to hand out the blackboard in BindBlackboard.
 */
#include "ai/tree/behavior_tree.h"

#include "ai/tree/behavior_composite_node.h"
#include "ai/tree/behavior_decorator_node.h"
#include "ai/tree/behavior_root_node.h"
#include "platform/core/errors.h"

namespace sky {

BehaviorNode::State BehaviorTree::Update() {
    if (rootNode == nullptr) {
        throw MissingReferenceError("the tree has no root node");
    }
    // The test uses the root's own state, so forcing a finished state on the root ends the ticking
    // without touching treeState.
    if (rootNode->state != BehaviorNode::State::Running) {
        return treeState;
    }
    treeState = rootNode->Update();
    return treeState;
}

std::vector<BehaviorNode*> BehaviorTree::GetChildren(BehaviorNode* parent) {
    // A decorator without a child falls through to the empty list at the end.
    if (auto* decorator = dynamic_cast<BehaviorDecoratorNode*>(parent);
        decorator != nullptr && decorator->child != nullptr) {
        return {decorator->child.get()};
    }
    if (auto* root = dynamic_cast<BehaviorRootNode*>(parent); root != nullptr && root->child) {
        return {root->child.get()};
    }
    std::vector<BehaviorNode*> found;
    if (auto* composite = dynamic_cast<BehaviorCompositeNode*>(parent)) {
        found.reserve(composite->children.size());
        for (const auto& child : composite->children) {
            // Empty entries are passed on as null; Traverse returns at once for them.
            found.push_back(child.get());
        }
    }
    return found;
}

void BehaviorTree::Traverse(BehaviorNode* node, const std::function<void(BehaviorNode&)>& visiter) {
    if (node == nullptr) {
        return;
    }
    visiter(*node);
    for (BehaviorNode* child : GetChildren(node)) {
        Traverse(child, visiter);
    }
}

std::unique_ptr<BehaviorTree> BehaviorTree::Clone() const {
    if (rootNode == nullptr) {
        throw MissingReferenceError("the tree has no root node");
    }
    auto copy = std::make_unique<BehaviorTree>();
    copy->rootNode = rootNode->Clone();
    copy->treeState = treeState;
    copy->blackboard = blackboard;
    copy->assetPath = assetPath;
    // The list is rebuilt from the copied graph, because this tree's pointers refer to its own
    // nodes.
    Traverse(copy->rootNode.get(), [&](BehaviorNode& node) { copy->nodes.push_back(&node); });
    return copy;
}

// Nodes hold a raw pointer, so this must be called again whenever the tree's blackboard is
// replaced.
void BehaviorTree::BindBlackboard() {
    Blackboard* board = blackboard.get();
    Traverse(rootNode.get(), [board](BehaviorNode& node) { node.SetBlackboard(board); });
}

}  // namespace sky
