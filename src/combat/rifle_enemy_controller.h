#pragma once
// RifleEnemyController: a sentry that may walk a patrol (a PathFollower on its own object)
// while it has no target, stops to face and shoot its target, and shows walking in its
// animation (bool "isMove"). The patrol runs whatever the game state; radar, turning and
// shots only while the game is InGame. Its shots are pooled bullets from bulletPoolKey.
#include "combat/enemy_base.h"

namespace sky {

class PathFollower;

class RifleEnemyController final : public EnemyBase {
public:
    static constexpr float TurnRate = 4.8f;

    // Run time: the patrol walker, looked up before the first frame; none without a patrol.
    Ref<PathFollower> pathFollower;

    void Start() override;
    void Update() override;

    void RotateToTarget();

protected:
    void Fire() override;
    // Also stops the patrol for good.
    void Death() override;
};

}  // namespace sky
