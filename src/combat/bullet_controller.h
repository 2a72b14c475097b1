#pragma once
// BulletController: a projectile that flies straight, deals its damage to the first thing it
// touches and is then spent.
//
// Calling order for a shot: take the bullet (from its pool, or a copy), optionally SetSpeed,
// then Fire once; Fire is what resets its age. Each frame it moves by moveDirection * speed
// in world space; once it has flown more than 2 s it is spent where it stands. A trigger
// contact with anything but its owner's own collider spends it too, after handing the damage
// to a receiver on the touched object, if there is one.
//
// Spent: the bullet deactivates (a pooled bullet is back in its pool) and then shows its hit
// effect from the pool tagged hitParticlePoolKey, so a missing effect never leaves it flying.
// A bullet made for one shot (destroyWhenSpent) is also destroyed, instead of piling up. The
// effect shows where the shot is drawn: at `tracer` when one is set (a drawn part that leaves
// the collision sphere's line, see hull_tracer.h), else at the bullet.
#include <string>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class BulletController : public Behaviour {
public:
    static constexpr float lifetime = 2.0f;

    // Authored.
    float speed = 5.0f;  // units per second
    std::string hitParticlePoolKey;
    bool destroyWhenSpent = false;
    Ref<Transform> tracer;  // optional: the drawn shot, when it is drawn off the bullet's line

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // direction need not be unit length; a zero direction gives a bullet that stays put.
    void Fire(const Vector3& direction, float bulletDamage, GameObject* bulletOwner);
    BulletController& SetSpeed(float newSpeed);

    GameObject* owner() const { return owner_.Get(); }
    float damage() const { return damage_; }
    float lifeCounter() const { return lifeCounter_; }
    // Where the last Fire found the bullet: the muzzle of its shooter.
    const Vector3& firedFrom() const { return firedFrom_; }

protected:
    // Called at the end of every Fire, for variants that prepare each flight.
    virtual void OnFire() {}
    // The straight flight of one frame: move, age, expire. False once the bullet is spent.
    bool StepFlight();

    Ref<Transform> myTransform;
    Vector3 moveDirection{0.0f};

private:
    void Spend();
    Vector3 DrawnPosition() const;
    void SpawnHitEffect(const Vector3& position) const;

    Ref<GameObject> owner_;
    float damage_ = 0.0f;
    float lifeCounter_ = 0.0f;
    Vector3 firedFrom_{0.0f};
};

}  // namespace sky
