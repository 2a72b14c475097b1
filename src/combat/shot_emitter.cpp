/*
 * Turns elapsed game time into pooled bullets: Update takes one interval off the timer for each
 * shot, and FireOne aims the shot by its number and launches it.
 */
#include "combat/shot_emitter.h"

#include <cmath>

#include "combat/bullet_controller.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "services/object_pooler.h"

namespace sky {
namespace {

constexpr float kGoldenShare = 0.618034f;
// At most this many shots a frame: a long frame (a hitch, a load) does not empty the pool.
constexpr int kMostShotsAFrame = 64;

}  // namespace

float ShotEmitter::FanAngle(int n, float spread) {
    const float share = std::fmod(static_cast<float>(n) * kGoldenShare, 1.0f);
    // In a fan of 60 degrees, shot 0 turns -30, shot 1 (share 0.618) about 7.1 and shot 2 (share
    // 0.236) about -15.8.
    return (share - 0.5f) * spread;
}

void ShotEmitter::Update() {
    if (!(shotsPerSecond > 0.0f)) {
        return;
    }
    const float interval = 1.0f / shotsPerSecond;
    shotTimer += Time::deltaTime();
    for (int shots = 0; shotTimer >= interval && shots < kMostShotsAFrame; ++shots) {
        shotTimer -= interval;
        FireOne();
    }
    // Shots still due after the cap are dropped, or the following frames would fire them off in
    // bursts.
    if (shotTimer >= interval) {
        shotTimer = 0.0f;
    }
}

void ShotEmitter::FireOne() {
    const Transform& self = transform();
    // The count moves on before the pool is asked, so a skipped shot still uses up its place in
    // the fan.
    const float turn = FanAngle(shotCount++, spreadAngle);
    const Vector3 direction = mathf::AngleAxis(turn, self.up()) * self.forward();
    GameObject* shot =
        ObjectPooler::GetPoolObject(bulletPoolKey, true, self.position(), kVectorZero);
    if (shot == nullptr) {
        return;
    }
    auto* bullet = shot->GetComponent<BulletController>();
    if (bullet == nullptr) {
        shot->SetActive(false);
        throw MissingReferenceError("BulletController on the pooled bullet '" + bulletPoolKey +
                                    "' of " + name());
    }
    bullet->Fire(direction, damage, &gameObject());
}

}  // namespace sky
