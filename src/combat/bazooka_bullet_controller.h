#pragma once
// BazookaBulletController: a bullet that bends its course toward the player's vehicle.
//
// Each frame it first flies as a straight bullet, then smooths moveDirection toward the unit
// direction to the target (critically damped, smooth time 2 s). The direction vector itself
// is blended, so while the bullet turns it flies slower, and its model keeps the facing Fire
// gave it. The target is the vehicle's body, taken afresh at every Fire: pooled bullets
// outlive levels, and a target found once would be the vehicle of an earlier level.
#include "combat/bullet_controller.h"

namespace sky {

class BazookaBulletController final : public BulletController {
public:
    static constexpr float smoothTime = 2.0f;

    void Update() override;

    Transform* target() const { return target_.Get(); }
    const Vector3& velocity() const { return velocity_; }

private:
    void OnFire() override;

    Ref<Transform> target_;
    Vector3 velocity_{0.0f};  // state of the direction smoothing
};

}  // namespace sky
