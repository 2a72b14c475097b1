/*
 * Runs a sentry that patrols until it has a target: each frame it switches the patrol by
 * isHaveTarget, then runs the base's update and turns the heading.
 */
#include "combat/rifle_enemy_controller.h"

#include "combat/path_follower.h"
#include "flow/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/scene/game_object.h"

namespace sky {
void RifleEnemyController::Start() {
    pathFollower = GetComponent<PathFollower>();
}

void RifleEnemyController::Update() {
    // Must come before the patrol switch, which would enable the follower again after Death had
    // switched it off.
    if (isDeath) {
        return;
    }
    if (PathFollower* follower = pathFollower.Get()) {
        follower->SetEnabled(!isHaveTarget);
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isMove", follower->isMove);
        }
    }
    if (GameManager::gameState != GameState::InGame) {
        return;
    }
    OnUpdate();
    RotateToTarget();
}

void RifleEnemyController::RotateToTarget() {
    TurnHeadingToTarget(TurnRate);
}

void RifleEnemyController::Fire() {
    FirePooledBullet();
}

void RifleEnemyController::Death() {
    EnemyBase::Death();
    if (PathFollower* follower = pathFollower.Get()) {
        follower->SetEnabled(false);
    }
}

}  // namespace sky
