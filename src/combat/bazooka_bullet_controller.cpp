#include "combat/bazooka_bullet_controller.h"

#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/transform.h"
#include "player/player_controller.h"

namespace sky {
namespace {

constexpr float kMinDirectionLength = 0.00001f;

Transform* VehicleBody() {
    PlayerController* player = LevelManagers::References().playerController.Get();
    return player != nullptr ? player->helicopter.Get() : nullptr;
}

}  // namespace

void BazookaBulletController::OnFire() {
    target_ = VehicleBody();
    // A reused bullet starts its turn from rest, not with the spring of its last flight.
    velocity_ = kVectorZero;
}

void BazookaBulletController::Update() {
    if (!StepFlight()) {
        return;
    }
    Transform* goal = target_.Get();
    if (goal == nullptr) {
        return;  // no vehicle to home on: it flies straight
    }
    const Vector3 toTarget = goal->position() - transform().position();
    const float length = glm::length(toTarget);
    const Vector3 desired = length > kMinDirectionLength ? toTarget / length : kVectorZero;
    moveDirection =
        mathf::SmoothDamp(moveDirection, desired, velocity_, smoothTime, Time::deltaTime());
}

}  // namespace sky
