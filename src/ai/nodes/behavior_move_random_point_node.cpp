/*
 * OnStart picks one destination, and OnUpdate then only reads the agent's progress to choose the
 * state. Both reach the agent through Agent(), which throws when there is none.
 */
#include "ai/nodes/behavior_move_random_point_node.h"

#include "ai/blackboard/blackboard.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"
#include "platform/core/mathf.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh.h"

namespace sky {
namespace {

constexpr int kFirstAreaOnly = 1;

}  // namespace

void BehaviorMoveRandomPointNode::OnStart() {
    NavMeshAgent& agent = Agent();
    const Vector3 point = Random::insideUnitSphere() * moveRadius;
    NavMeshHit hit;
    // With moveRadius 5 the drawn point lies within 5 units of the origin and the search reaches 5
    // further, so a point found is at most 10 away.
    NavMesh::SamplePosition(point, hit, moveRadius, kFirstAreaOnly);
    agent.SetDestination(hit.position);
}

BehaviorNode::State BehaviorMoveRandomPointNode::OnUpdate() {
    const NavMeshAgent& agent = Agent();
    const float remaining = agent.remainingDistance();
    // Tested before the path status, because an unusable path would otherwise be reported as
    // Running.
    if (remaining == mathf::kInfinity) {
        return State::Failure;
    }
    if (agent.pathStatus() != NavMeshPathStatus::PathComplete) {
        return State::Running;
    }
    return remaining <= agent.stoppingDistance ? State::Success : State::Running;
}

NavMeshAgent& BehaviorMoveRandomPointNode::Agent() const {
    if (blackboard == nullptr || blackboard->navMeshAgent.IsEmpty()) {
        throw MissingReferenceError("Move Random Point needs the blackboard's navMeshAgent");
    }
    return *blackboard->navMeshAgent;
}

}  // namespace sky
