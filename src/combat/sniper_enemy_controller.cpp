/*
 * Runs the base's update and then the turn each frame, doing neither once the sentry is dead or
 * outside play.
 */
#include "combat/sniper_enemy_controller.h"

#include "flow/game_manager.h"

namespace sky {
void SniperEnemyController::Update() {
    if (isDeath || GameManager::gameState != GameState::InGame) {
        return;
    }
    OnUpdate();
    RotateToTarget();
}

void SniperEnemyController::RotateToTarget() {
    TurnHeadingToTarget(TurnRate);
}

void SniperEnemyController::Fire() {
    FirePooledBullet();
}

}  // namespace sky
