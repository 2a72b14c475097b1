#pragma once
// BehaviorTree: a root node (owning the whole node graph), the result of the last tick, the
// tree's blackboard and the list of its nodes in pre-order. A tree asset is loaded once and
// never run; each runner runs its own Clone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/blackboard/blackboard.h"
#include "ai/tree/behavior_node.h"

namespace sky {

class BehaviorTree {
public:
    std::unique_ptr<BehaviorNode> rootNode;
    BehaviorNode::State treeState = BehaviorNode::State::Running;
    std::shared_ptr<Blackboard> blackboard;
    std::vector<BehaviorNode*> nodes;  // every node once, in pre-order (owned by rootNode)
    std::string assetPath;             // where the asset came from, empty for trees built in code

    // Ticks the root while it is running; once it has finished, the last result stands.
    BehaviorNode::State Update();
    // The children of a node: a decorator's or root's child, a composite's children, else none.
    static std::vector<BehaviorNode*> GetChildren(BehaviorNode* parent);
    // Depth-first, pre-order.
    static void Traverse(BehaviorNode* node, const std::function<void(BehaviorNode&)>& visiter);
    // A deep copy: every node reachable from the root cloned, nodes refilled in pre-order. The
    // copy still shares this tree's blackboard. MissingReferenceError without a root or with a
    // missing child.
    [[nodiscard]] std::unique_ptr<BehaviorTree> Clone() const;
    // Sets the tree's blackboard on every node.
    void BindBlackboard();
};

}  // namespace sky
