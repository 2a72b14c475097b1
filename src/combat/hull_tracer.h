#pragma once
// HullTracer: the drawn part of a sentry's straight bullet (a child of the bullet), lifted so
// that the shot the player sees meets the vehicle's hull.
//
// Sentries aim at the object their detector reports, the vehicle's root on the ground, and
// the bullet's collision sphere keeps to that line: its direction, its damage and the 9-unit
// rule stay as they are. The hull flies some 10 units above the root, inside the root's tall
// capsule, so the sphere meets the capsule low down, just above the ground. Drawn there, the
// shot would skim the ground and never reach the vehicle it hurts.
//
// Each frame, after the bullet has moved, the tracer is placed at the bullet's position plus a
// share of the hull's offset from the root: none at the muzzle, all of it once the bullet has
// come within reach of the root's axis (the capsule's radius and the bullet's own), where the
// hit lands. So the drawn shot climbs from the muzzle to the hull's height while it closes in
// and keeps the bullet's bearing; one that misses flies on past the hull at its height. The
// bullet shows its hit effect where the tracer is (BulletController::tracer).
//
// The vehicle is looked up afresh every frame: pooled bullets outlive their level. Without a
// vehicle the tracer stays on the bullet.
#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class BulletController;

class HullTracer final : public Behaviour {
public:
    // Authored.
    Ref<BulletController> bullet;  // the bullet it draws

    void OnEnable() override;
    void LateUpdate() override;

    // The share (0 to 1) of the hull's height the drawn shot has climbed, for a bullet fired
    // from `start` and now at `at`, toward a root at `root` that it meets within `reach` of
    // the root's axis (horizontal distances).
    static float ClimbShare(const Vector3& start, const Vector3& at, const Vector3& root,
                            float reach);
};

}  // namespace sky
