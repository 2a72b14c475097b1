/*
 * Holds what an agent wants, its destination and request state, while NavMeshWorld holds the crowd
 * that moves it. SetDestination snaps the target, joins the crowd if it can and requests the move;
 * the getters then read the crowd's record together with remaining_, which the world refreshes
 * after each crowd update. The world is reached through nav_, which is set between OnEnable and
 * OnDisable, so a null nav_ counts as having no record.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "platform/core/vector_math.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

bool IsPlanning(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasDestination_ = true;
    braking_ = false;
    if (nav_ == nullptr) {
        destinationOnMesh_ = false;
        return false;
    }
    Vector3 snapped;
    destinationOnMesh_ = nav_->SnapDestination(*this, target, snapped);
    if (!destinationOnMesh_) {
        // Drops the former target from the crowd, or the agent would keep walking to it.
        nav_->ResetMove(*this);
        return false;
    }
    nav_->EnsureInCrowd(*this);
    nav_->RequestMove(*this);
    // RequestMove may have cleared the flag when its own search found no polygon, so the flag is
    // returned rather than true.
    return destinationOnMesh_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    destinationOnMesh_ = false;
    if (nav_ != nullptr) {
        nav_->ResetMove(*this);
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (nav_ == nullptr) {
        return false;
    }
    // Clears any held move first, so joining the crowd at the new place does not start one.
    ResetPath();
    nav_->PlaceAgent(*this, position);
    return isOnNavMesh();
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_ || !destinationOnMesh_) {
        return mathf::kInfinity;
    }
    if (pathPending()) {
        // Not planned yet: the straight way is the best estimate there is.
        return mathf::Distance(transform().position(), destination_);
    }
    return hasPath() ? remaining_ : mathf::kInfinity;
}

bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || !destinationOnMesh_) {
        return false;
    }
    // The move is still held because the agent has no crowd slot, so there is no record to ask.
    if (request_ == Request::Move) {
        return true;
    }
    const auto* record = static_cast<const dtCrowdAgent*>(nav_ ? nav_->CrowdAgent(*this) : nullptr);
    return record != nullptr && IsPlanning(record->targetState);
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || !destinationOnMesh_) {
        return false;
    }
    const auto* record = static_cast<const dtCrowdAgent*>(nav_ ? nav_->CrowdAgent(*this) : nullptr);
    return record != nullptr && record->targetState == DT_CROWDAGENT_TARGET_VALID &&
           std::isfinite(remaining_);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (pathPending()) {
        return NavMeshPathStatus::PathPartial;
    }
    if (!hasPath()) {
        return NavMeshPathStatus::PathInvalid;
    }
    // hasPath() was true, so nav_ and the record are not null here.
    const auto* record = static_cast<const dtCrowdAgent*>(nav_->CrowdAgent(*this));
    return record->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::velocity() const {
    const auto* record = static_cast<const dtCrowdAgent*>(nav_ ? nav_->CrowdAgent(*this) : nullptr);
    if (record == nullptr) {
        return Vector3(0.0f);
    }
    return Vector3(record->vel[0], record->vel[1], record->vel[2]);
}

void NavMeshAgent::OnEnable() {
    World* owner = world();
    if (owner == nullptr) {
        return;
    }
    nav_ = &owner->System<NavMeshWorld>();
    nav_->Register(*this);
    // The destination outlives OnDisable, so an agent enabled again sets out for it anew.
    if (hasDestination_) {
        SetDestination(destination_);
    }
}

void NavMeshAgent::OnDisable() {
    if (nav_ != nullptr) {
        nav_->Unregister(*this);
        nav_ = nullptr;
    }
    request_ = Request::None;
}

}  // namespace sky
