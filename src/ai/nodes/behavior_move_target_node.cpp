/*
 * Sends the agent after a transform read from the blackboard. OnStart and OnUpdate share
 * targetTransform and oldPosition, which Follow sets together with the agent's destination; each
 * tick then ends in Arrival, which judges the agent's progress.
 */
#include "ai/nodes/behavior_move_target_node.h"

#include "ai/blackboard/blackboard.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"

namespace sky {
namespace {

float LengthSq(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

}  // namespace

BehaviorNode::State BehaviorMoveTargetNode::Arrival(const AgentProgress& agent) {
    if (agent.pathPending) {
        return State::Running;
    }
    // Written as a negation so that a NaN distance also counts as not arrived.
    if (!(agent.remainingDistance <= agent.stoppingDistance)) {
        return State::Running;
    }
    // A speed of 0.5 squares to 0.25 and keeps the node running; 0.4 squares to 0.16 and lets it
    // succeed.
    if (agent.hasPath && LengthSq(agent.velocity) > kArrivalSpeedSq) {
        return State::Running;
    }
    return State::Success;
}

void BehaviorMoveTargetNode::OnStart() {
    Transform* target = keySelector.GetTransformValue();
    if (target == nullptr) {
        throw MissingReferenceError("key \"" + keySelector.keyName + "\" holds no transform");
    }
    Follow(*target);
}

BehaviorNode::State BehaviorMoveTargetNode::OnUpdate() {
    Transform* target = targetTransform.Get();
    // A destroyed target fails the node before the key is read again.
    if (target == nullptr) {
        return State::Failure;
    }
    if (Transform* held = keySelector.GetTransformValue(); held != target) {
        if (held == nullptr) {
            throw MissingReferenceError("key \"" + keySelector.keyName + "\" holds no transform");
        }
        Follow(*held);
        target = held;
    }
    const Vector3 now = target->position();
    // A move of 0.3 units (0.09) is ignored, one of 0.4 (0.16) renews the destination. oldPosition
    // changes only on renewal, so slow drift adds up until it counts.
    if (LengthSq(oldPosition - now) > kRetargetDistanceSq) {
        oldPosition = now;
        Agent().SetDestination(oldPosition);
    }
    const NavMeshAgent& agent = Agent();
    return Arrival({agent.pathPending(), agent.remainingDistance(), agent.stoppingDistance,
                    agent.hasPath(), agent.velocity()});
}

NavMeshAgent& BehaviorMoveTargetNode::Agent() const {
    if (blackboard == nullptr || blackboard->navMeshAgent.IsEmpty()) {
        throw MissingReferenceError("Move Target needs the blackboard's navMeshAgent");
    }
    return *blackboard->navMeshAgent;
}

void BehaviorMoveTargetNode::Follow(Transform& target) {
    targetTransform = &target;
    oldPosition = target.position();
    Agent().SetDestination(oldPosition);
}

}  // namespace sky
