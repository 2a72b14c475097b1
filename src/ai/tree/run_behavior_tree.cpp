/*
 * Gives each runner a private tree and blackboard, then ticks that tree while the behaviour is
 * enabled.
 */
#include "ai/tree/run_behavior_tree.h"

#include "ai/blackboard/blackboard_kind.h"
#include "platform/core/errors.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"

namespace sky {
void RunBehaviorTree::Awake() {
    if (tree == nullptr) {
        return;
    }
    std::shared_ptr<BehaviorTree> clone = tree->Clone();
    tree = std::move(clone);
    if (tree->blackboard == nullptr) {
        blackboard = std::make_shared<Blackboard>();
    } else {
        // BehaviorTree::Clone shares the blackboard pointer, so without this second clone the
        // runners of one asset would write into the same keys.
        blackboard = tree->blackboard->Clone();
        blackboard->SetupBlackboard(blackboard->kind());
    }
    // Must come before BindBlackboard, which reads the tree's pointer.
    tree->blackboard = blackboard;
    tree->BindBlackboard();
    blackboard->owner = &transform();
    blackboard->navMeshAgent = GetComponent<NavMeshAgent>();
    // Set last, so if the setup throws, Update reports it instead of ticking the shared asset.
    ownsTree_ = true;
}

void RunBehaviorTree::Update() {
    if (tree == nullptr || !ownsTree_) {
        throw MissingReferenceError(
            "RunBehaviorTree on " + gameObject().name() +
            (tree == nullptr ? " has no tree" : " could not set up its tree"));
    }
    tree->Update();
}

void RunBehaviorTree::StopTree() {
    // The ownership test keeps a forced Failure from reaching the asset's nodes.
    if (ownsTree_ && tree->rootNode != nullptr) {
        tree->rootNode->UpdateState(BehaviorNode::State::Failure);
    }
    SetEnabled(false);
}

void RunBehaviorTree::StartTree() {
    SetEnabled(true);
}

}  // namespace sky
