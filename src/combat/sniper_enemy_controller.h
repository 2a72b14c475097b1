#pragma once
// SniperEnemyController: a sentry that never leaves its place. While the game is InGame it
// runs the radar, turns its heading toward its target and shoots pooled bullets (homing shots
// in the shipped levels) from bulletPoolKey.
#include "combat/enemy_base.h"

namespace sky {

class SniperEnemyController final : public EnemyBase {
public:
    static constexpr float TurnRate = 4.8f;

    void Update() override;

    void RotateToTarget();

protected:
    void Fire() override;
};

}  // namespace sky
