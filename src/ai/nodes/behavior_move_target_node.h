#pragma once
// BehaviorMoveTargetNode ("Move Target"): follows the transform held in a blackboard key with
// the blackboard's navigation agent. The destination is renewed when the key names another
// transform or when the target has moved more than sqrt(0.1) units since the last destination.
// It succeeds once the agent has its path, stands within stopping distance and, if it still
// has a path, has slowed to a squared speed of at most 0.2; it fails once the target is gone.
#include "ai/blackboard/blackboard_key_selector.h"
#include "ai/tree/behavior_action_node.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace sky {

class BehaviorMoveTargetNode : public BehaviorActionNode {
public:
    static constexpr float kRetargetDistanceSq = 0.1f;
    static constexpr float kArrivalSpeedSq = 0.2f;

    BlackboardKeySelector keySelector;

    Ref<Transform> targetTransform;
    Vector3 oldPosition{0.0f};

    // What the arrival test reads of the agent.
    struct AgentProgress {
        bool pathPending = false;
        float remainingDistance = 0.0f;
        float stoppingDistance = 0.0f;
        bool hasPath = false;
        Vector3 velocity{0.0f};
    };
    static State Arrival(const AgentProgress& agent);

    std::string_view NodeName() const override { return "Move Target"; }

protected:
    // MissingReferenceError when the key holds no transform, or without a navigation agent.
    void OnStart() override;
    State OnUpdate() override;

private:
    NavMeshAgent& Agent() const;
    void Follow(Transform& target);
};

}  // namespace sky
