/*
 * Runs a sentry from first sight to death. The detector's callback only takes a target; OnUpdate
 * does the work of each frame, filling the radar, calling OnSeeTarget once it is full, timing
 * shots through the virtual Fire, or draining the radar after OnLostTarget. isHaveTarget and
 * radarValue together hold the state: a target, no target but radar left to drain, or neither.
 * ApplyDamage leads to Death, which sets isDeath. Detection, damage and the radar tone check that
 * flag, but OnUpdate does not stop on it, so its caller must.
 */
#include "combat/enemy_base.h"

#include <algorithm>
#include <cmath>

#include "ai/detection/detector.h"
#include "combat/bullet_controller.h"
#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/screen_pan.h"
#include "platform/core/countdown.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/vector_math.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/capsule_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "services/object_pooler.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kGaugeScaleSeconds = 0.2f;
constexpr float kLightResetSeconds = 0.2f;
const Vector3 kLightRestAngles{0.6f, 0.0f, 0.0f};
// Looking along the world's back axis keeps the light's roll steady as it swings.
constexpr Vector3 kLightUpHint{0.0f, 0.0f, -1.0f};
const Vector3 kColliderOutOfReach{0.0f, -100.0f, 0.0f};
constexpr float kMinHeadingLength = 0.00001f;
const Color kKilledBanner{1.0f, 0.0f, 0.0f, 1.0f};

void TraceEnemy(const char* event, const GameObject& enemy) {
    if (Trace::On()) {
        Trace::Emit(event, {{"enemy", enemy.name()}});
    }
}

// The vehicle to tell of a detection. A scene of sentries without the game's vehicle and its
// managers (the stress scene's sentries watch a bare hull) has none to tell.
PlayerController* LevelPlayer() {
    const GameReferenceHolder* holder = LevelManagers::FindReferences();
    return holder != nullptr ? holder->playerController.Get() : nullptr;
}

}  // namespace

void EnemyBase::Awake() {
    myTransform = &transform();
    enemyCollider = GetComponent<CapsuleCollider>();
    if (Detector* detector = seeDetector.Get()) {
        detector->onDetected.Add(Callback<Ref<GameObject>>::Of<&EnemyBase::OnDetected>(this));
        detector->onLostDetection.Add(
            Callback<Ref<GameObject>>::Of<&EnemyBase::OnLostDetection>(this));
        subscribedDetector_ = detector;
    }
}

void EnemyBase::OnDestroy() {
    // Uses the detector stored in Awake and not seeDetector, a public field that may have been
    // changed since. A handler left behind would call into a destroyed enemy.
    if (Detector* detector = subscribedDetector_.Get()) {
        detector->onDetected.Remove(Callback<Ref<GameObject>>::Of<&EnemyBase::OnDetected>(this));
        detector->onLostDetection.Remove(
            Callback<Ref<GameObject>>::Of<&EnemyBase::OnLostDetection>(this));
    }
}

void EnemyBase::OnDetected(Ref<GameObject> detected) {
    GameObject* obj = detected.Get();
    if (isDeath || obj == nullptr || currentTarget.Get() != nullptr) {
        return;
    }
    currentTarget = &obj->transform();
    isHaveTarget = true;
    // Restarts the radar even while it is still draining: a target taken with 60 left on the gauge
    // begins again at 5.
    radarValue = StartRadarValue;
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isSeeEnemy", true);
    }
    if (RectTransform* gauge = radarImageBg.Get()) {
        Tween::Scale(gauge->transform(), 1.0f, kGaugeScaleSeconds);
    }
    SetLightColor(Blue);
    TraceEnemy("enemy_detected", gameObject());
    OnEnemyDetected.Invoke(obj);
    if (PlayerController* player = LevelPlayer()) {
        player->OnPLayerDetected.Invoke(&gameObject());
    }
}

void EnemyBase::OnLostDetection(Ref<GameObject> /*obj*/) {
    // Only distance drops a target (OnUpdate): leaving the view does not.
}

void EnemyBase::OnUpdate() {
    // The gauge and the tone come ahead of the early returns below, so no branch can skip them.
    // They show the radar as the previous frame left it.
    ShowRadarValue();
    SoundRadar();
    const float dt = Time::deltaTime();
    if (isHaveTarget) {
        Transform* target = currentTarget.Get();
        if (target == nullptr) {
            // A destroyed target is as gone as a distant one.
            OnLostTarget();
            return;
        }
        const Vector3 toTarget = target->position() - myTransform->position();
        if (Transform* light = seeLight.Get()) {
            // Closes a share of the remaining angle: a 0.02 s frame turns the light a fifth of the
            // way. The cap at 1 keeps frames longer than 0.1 s from turning it past the target.
            light->SetRotation(mathf::Slerp(light->rotation(),
                                            mathf::LookRotation(toTarget, kLightUpHint),
                                            std::min(dt * LightTurnRate, 1.0f)));
        }
        // Checked before the radar rises, so a target out of range in this frame can neither fill
        // the gauge nor draw a shot.
        if (glm::length(toTarget) > LoseDistance) {
            OnLostTarget();
            return;
        }
        // From 5 to 100 at 50 points per second takes 95 / 50 = 1.9 s. The cap makes the value
        // land on exactly 100, which the comparison below relies on.
        radarValue = std::min(radarValue + dt * radarFillMultiply, MaxRadarValue);
        if (radarValue < MaxRadarValue) {
            return;
        }
        OnSeeTarget();
        // Gathers only while the radar is full. With a fireDelay of 1 and 0.6 s kept from an
        // earlier target, the first shot comes about 0.4 s after the radar fills.
        fireTime += dt;
        if (CountUpDone(fireTime, fireDelay)) {
            fireTime = 0.0f;
            Fire();
        }
        return;
    }
    if (radarValue <= 0.0f) {
        return;
    }
    radarValue -= RadarDrainPerSecond * dt;
    // The value may end just below zero: 0.3 less 0.4 in a 0.02 s frame leaves -0.1. The check
    // above then returns from the next frame on, so the reset runs once per drain.
    if (radarValue <= 0.0f) {
        OnRadarReset();
    }
}

void EnemyBase::OnSeeTarget() {
    // OnUpdate calls this in each frame with a full radar; the flag lets the red light, the alarm
    // and the event through once per target.
    if (isSeeTarget) {
        return;
    }
    isSeeTarget = true;
    SetLightColor(Red);
    TraceEnemy("radar_filled", gameObject());
    Audio::Play(alarmSound, {.pan = ScreenPan(transform().position())});
    OnRadarFilled.Invoke(&gameObject());
}

void EnemyBase::OnLostTarget() {
    if (!isHaveTarget) {
        return;
    }
    // radarValue is left alone, so OnUpdate drains it from where it stands. The animator and the
    // gauge's scale also stay as they are until OnRadarReset.
    currentTarget = nullptr;
    isHaveTarget = false;
    isSeeTarget = false;
    SetLightColor(Blue);
}

void EnemyBase::OnRadarReset() {
    if (RectTransform* gauge = radarImageBg.Get()) {
        Tween::Scale(gauge->transform(), 0.0f, kGaugeScaleSeconds).SetEase(Ease::InBack);
    }
    SetLightColor(Yellow);
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isSeeEnemy", false);
    }
    if (Transform* light = seeLight.Get()) {
        Tween::LocalRotate(*light, mathf::Euler(kLightRestAngles), kLightResetSeconds);
    }
    TraceEnemy("enemy_lost", gameObject());
    OnEnemyLost.Invoke(&gameObject());
}

void EnemyBase::SoundRadar() {
    SoundEmitter* tone = radarSound.Get();
    if (tone == nullptr) {
        return;
    }
    const bool filling = isHaveTarget && !isSeeTarget && !isDeath;
    // Acts only when the wanted state differs from the actual one, so a tone already playing is
    // not started again in each frame.
    if (filling != tone->IsPlaying()) {
        filling ? tone->Play() : tone->Stop();
    }
    if (filling) {
        // A radar of 5 gives pitch 1.05, and 50 gives 1.5.
        tone->SetPitch(1.0f + radarValue / MaxRadarValue);
    }
}

void EnemyBase::ShowRadarValue() {
    if (Image* gauge = radarFillImage.Get()) {
        gauge->SetFillAmount(radarValue / MaxRadarValue);
    }
}

void EnemyBase::ApplyDamage(float getDamage, GameObject* /*damageOwner*/) {
    if (isDeath) {
        return;
    }
    // Not clamped at zero: 30 damage at health 20 leaves -10, and the trace reports that value.
    health -= getDamage;
    if (Trace::On()) {
        Trace::Emit("damage", {{"target", name()}, {"amount", getDamage}, {"health", health}});
    }
    if (health <= 0.0f) {
        Death();
    }
}

void EnemyBase::Death() {
    // Set first, so damage or a detection arriving during the calls below is ignored and
    // ApplyDamage cannot start a second death.
    isDeath = true;
    if (Detector* detector = seeDetector.Get()) {
        detector->SetEnabled(false);
    }
    if (CapsuleCollider* hitVolume = enemyCollider.Get()) {
        // Moving the centre far down takes the hit volume away from the body while the collider
        // itself stays enabled.
        hitVolume->SetCenter(kColliderOutOfReach);
    }
    if (Transform* light = seeLight.Get()) {
        light->gameObject().SetActive(false);
    }
    if (RectTransform* gauge = radarImageBg.Get()) {
        gauge->gameObject().SetActive(false);
    }
    if (Animator* anim = animator.Get()) {
        anim->SetTrigger("Death");
    }
    TraceEnemy("enemy_killed", gameObject());
    LevelManagers::UI().ShowInGameInfo("ENEMY KILLED", kKilledBanner);
    Haptics::Play(HapticStyle::RigidImpact);
    GameManager::EarnMoney(transform().position(), killMoney);
}

void EnemyBase::FirePooledBullet() {
    Transform* target = currentTarget.Get();
    Transform* muzzle = firePoint.Get();
    if (target == nullptr || muzzle == nullptr) {
        return;
    }
    const Vector3 from = muzzle->position();
    GameObject* shot = ObjectPooler::GetPoolObject(bulletPoolKey, true, from, kVectorZero);
    if (shot == nullptr) {
        return;  // every bullet of the pool is in flight: this shot is skipped
    }
    auto* bullet = shot->GetComponent<BulletController>();
    if (bullet == nullptr) {
        // Switching the object off returns it to its pool; otherwise each failed shot would use up
        // one more pooled object.
        shot->SetActive(false);
        throw MissingReferenceError("BulletController on the pooled bullet '" + bulletPoolKey +
                                    "' of " + name());
    }
    // Aimed from the muzzle, not from the enemy's own position, at the place where the target is
    // now: a moving target is not led.
    bullet->Fire(target->position() - from, damage, &gameObject());
    if (Animator* anim = animator.Get()) {
        anim->SetTrigger("Fire");
    }
}

void EnemyBase::TurnHeadingToTarget(float rate) {
    Transform* target = currentTarget.Get();
    if (!isHaveTarget || target == nullptr) {
        return;
    }
    Vector3 heading = target->position() - myTransform->position();
    // Without its height, an offset of (3, 4, 0) becomes (3, 0, 0), so the enemy turns toward a
    // target above it without leaning back.
    heading.y = 0.0f;
    if (glm::length(heading) <= kMinHeadingLength) {
        return;  // straight above or below: no heading to turn to
    }
    myTransform->SetRotation(mathf::Slerp(myTransform->rotation(), mathf::LookRotation(heading),
                                          std::min(Time::deltaTime() * rate, 1.0f)));
}

void EnemyBase::SetLightColor(const Color& color) {
    if (MeshRenderer* renderer = seeLightRenderer.Get()) {
        renderer->SetColor(Color(color.r, color.g, color.b, renderer->color().a));
    }
}

}  // namespace sky
