#pragma once
// BehaviorMoveRandomPointNode ("Move Random Point"): wanders to a random walkable point. At its
// start it draws a point inside the sphere of radius moveRadius around the world origin, finds
// the nearest point of the mesh's first area within moveRadius of it and sends the agent
// there (a point not found is still handed over: the agent then has no usable path). It fails
// when the agent has no usable path, runs while the path is partial or still unknown, and
// succeeds within stopping distance.
#include "ai/tree/behavior_action_node.h"
#include "platform/nav/nav_mesh_agent.h"

namespace sky {

class BehaviorMoveRandomPointNode : public BehaviorActionNode {
public:
    float moveRadius = 0.0f;

    std::string_view NodeName() const override { return "Move Random Point"; }

protected:
    // MissingReferenceError without a navigation agent.
    void OnStart() override;
    State OnUpdate() override;

private:
    NavMeshAgent& Agent() const;
};

}  // namespace sky
