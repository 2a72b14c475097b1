/*
 * Carries a fired shot from the muzzle to its end. Fire stores the owner, the damage and a unit
 * direction, and the frame step then moves and ages the shot. A flight ends by age, through Spend,
 * or by a trigger contact, which also hands on the damage. Both endings read the drawn position,
 * switch the object off and then place the hit effect at that position.
 */
#include "combat/bullet_controller.h"

#include <string>

#include "game/i_damageable.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/vector_math.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "services/object_pooler.h"

namespace sky {
namespace {

// A direction no longer than this counts as zero, as dividing by such a length would give huge or
// undefined components.
constexpr float kMinDirectionLength = 0.00001f;

}  // namespace

void BulletController::Awake() {
    myTransform = &transform();
}

void BulletController::Fire(const Vector3& direction, float bulletDamage, GameObject* bulletOwner) {
    owner_ = bulletOwner;
    lifeCounter_ = 0.0f;
    damage_ = bulletDamage;
    firedFrom_ = transform().position();
    transform().SetRotation(mathf::LookRotation(direction));
    const float length = glm::length(direction);
    // Unit length keeps speed in units per second: (0, 0, 20) becomes (0, 0, 1), so at speed 5 the
    // shot covers 5 units a second, not 100.
    moveDirection = length > kMinDirectionLength ? direction / length : kVectorZero;
    if (Trace::On()) {
        Trace::Emit("shot", {{"owner", bulletOwner != nullptr ? bulletOwner->name() : ""}});
    }
    // Comes last, so an override finds the owner, damage, rotation and direction of this flight
    // already set.
    OnFire();
}

// The new speed stays for later flights too, since Fire does not reset it.
BulletController& BulletController::SetSpeed(float newSpeed) {
    speed = newSpeed;
    return *this;
}

void BulletController::Update() {
    StepFlight();
}

bool BulletController::StepFlight() {
    Transform& self = transform();
    self.SetPosition(self.position() + moveDirection * (speed * Time::deltaTime()));
    lifeCounter_ += Time::deltaTime();
    // Tested after the move, so the frame that passes the limit still carries the shot forward and
    // the effect shows at that last place.
    if (lifeCounter_ > lifetime) {
        Spend();
        return false;
    }
    return true;
}

void BulletController::OnTriggerEnter(Collider& other) {
    // Reports gathered in the same step may still arrive once the bullet is spent.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    GameObject& touched = other.gameObject();
    // Only the owner's own object is let through: a collider on one of its child objects counts as
    // a hit.
    if (&touched == owner_.Get()) {
        return;
    }
    // Spent before the damage is handed on, so a receiver that fails cannot leave it flying.
    const Vector3 where = DrawnPosition();
    gameObject().SetActive(false);
    if (auto* receiver = touched.GetComponent<IDamageable>()) {
        receiver->ApplyDamage(damage_, owner_.Get());
    }
    SpawnHitEffect(where);
    if (destroyWhenSpent) {
        world()->Destroy(&gameObject());
    }
}

void BulletController::Spend() {
    const Vector3 where = DrawnPosition();
    gameObject().SetActive(false);
    if (destroyWhenSpent) {
        world()->Destroy(&gameObject());
    }
    SpawnHitEffect(where);
}

Vector3 BulletController::DrawnPosition() const {
    const Transform* drawn = tracer.Get();
    return drawn != nullptr ? drawn->position() : transform().position();
}

void BulletController::SpawnHitEffect(const Vector3& position) const {
    if (hitParticlePoolKey.empty()) {
        return;
    }
    // An exhausted pool hands out nothing: the hit simply shows no effect.
    GameObject* effect =
        ObjectPooler::GetPoolObject(hitParticlePoolKey, true, position, kVectorZero);
    if (effect == nullptr) {
        return;
    }
    if (auto* particles = effect->GetComponent<ParticleSystem>()) {
        particles->Play();
    }
}

}  // namespace sky
