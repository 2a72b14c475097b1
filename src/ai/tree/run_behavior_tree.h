#pragma once
// RunBehaviorTree: runs a behavior tree on its object. At creation it replaces the tree asset
// by its own clone, gives the clone its own blackboard (a clone of the tree's blackboard with
// its keys set up, or an empty base blackboard for a tree without one), binds every node to it
// and points the blackboard at the object's transform and navigation agent. Then it ticks the
// tree once per frame while enabled.
//
// In data: "tree": "trees/pawn.json".
#include <memory>

#include "ai/tree/behavior_tree.h"
#include "ai/tree/tree_field.h"
#include "platform/scene/component.h"

namespace sky {

class RunBehaviorTree : public Behaviour {
public:
    // Authored: the tree asset. From creation on: this runner's own clone.
    std::shared_ptr<BehaviorTree> tree;
    // Run time: the clone's blackboard.
    std::shared_ptr<Blackboard> blackboard;

    void Awake() override;
    // MissingReferenceError without a tree.
    void Update() override;

    // Forces Failure on everything below the root and stops ticking.
    void StopTree();
    // Ticks again; the root's child starts afresh on the next tick.
    void StartTree();

private:
    // Set once creation made the clone: a runner never ticks the shared asset itself.
    bool ownsTree_ = false;
};

}  // namespace sky
