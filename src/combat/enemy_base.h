#pragma once
// EnemyBase: the core of every sentry. It watches for the vehicle through seeDetector, fills a
// radar gauge while it holds it, fires once the gauge is full, drains the gauge once the
// vehicle gets away, takes damage and dies. It has no frame step of its own: each variant
// calls OnUpdate from its frame step while the enemy lives and the game is in play.
//
//   Idle      no target; radar 0 (or just below); light as authored, later yellow
//   Tracking  a detection taken: radar from 5 up by radarFillMultiply per second; light blue
//   Firing    radar at 100: light red, a shot every fireDelay seconds
//   Losing    the target went further than 9 units: radar down 20 per second; light blue;
//             at 0 back to Idle (gauge out, light yellow and level again)
//   Dead      health at 0 or below: sight, hit volume, light and gauge gone, for good; the
//             kill earns killMoney (GameManager.EarnMoney)
//
// One target at a time, no queue: a detection while a target is held is ignored, and only
// distance drops a target (the detector's loss report does not). A target dropped while it
// stays in view is taken again only once the detector reports it anew.
//
// The light's colours keep the material's authored alpha, so a translucent beam stays one.
#include <string>

#include "game/i_damageable.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/types.h"
#include "platform/data/inspector_event.h"
#include "platform/scene/component.h"

namespace sky {

class Animator;
class CapsuleCollider;
class Detector;
class Image;
class MeshRenderer;
class RectTransform;

class EnemyBase : public Behaviour, public IDamageable {
public:
    static constexpr float MaxRadarValue = 100.0f;
    static constexpr float StartRadarValue = 5.0f;  // where a new detection starts the radar
    static constexpr float RadarDrainPerSecond = 20.0f;
    static constexpr float LoseDistance = 9.0f;  // from the enemy's own position
    static constexpr float LightTurnRate = 10.0f;
    static inline const Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
    static inline const Color Red{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const Color Yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    // Authored.
    Ref<Detector> seeDetector;
    Ref<Transform> firePoint;  // the muzzle
    Ref<Animator> animator;    // bool "isSeeEnemy", triggers "Death" and "Fire"
    Ref<Transform> seeLight;   // turns toward the target
    Ref<MeshRenderer> seeLightRenderer;
    float fireDelay = 1.0f;  // seconds between shots once the radar is full
    float damage = 10.0f;    // of each bullet
    float health = 100.0f;
    std::string bulletPoolKey;
    Ref<Image> radarFillImage;
    Ref<RectTransform> radarImageBg;  // scaled in and out
    float radarFillMultiply = 50.0f;  // radar points per second while a target is held
    // A looping tone while the radar fills, its pitch rising with it up to an octave, and
    // the alarm once it is full.
    Ref<SoundEmitter> radarSound;
    std::string alarmSound;
    int killMoney = 0;  // coins its death earns, flying from where it stood

    // Run time.
    Ref<CapsuleCollider> enemyCollider;  // the hit volume on the enemy's own object
    Ref<Transform> myTransform;
    bool isDeath = false;
    Ref<Transform> currentTarget;
    bool isHaveTarget = false;
    bool isSeeTarget = false;  // the radar has filled for the current target
    float fireTime = 0.0f;     // seconds gathered toward the next shot; kept between targets
    float radarValue = 0.0f;

    // Raised with the detected object when a target is taken.
    InspectorEvent<GameObject*> OnEnemyDetected;
    // Raised with the enemy's own object when the radar first fills for a target.
    InspectorEvent<GameObject*> OnRadarFilled;
    // Raised with the enemy's own object when the drained radar reaches zero.
    InspectorEvent<GameObject*> OnEnemyLost;

    void Awake() override;
    void OnDestroy() override;

    // seeDetector's reports. A dead enemy senses nothing: a detector fed by triggers goes on
    // reporting while switched off.
    void OnDetected(Ref<GameObject> obj);
    void OnLostDetection(Ref<GameObject> obj);

    // One frame of radar, light and firing; run by the variant's frame step.
    void OnUpdate();
    void OnSeeTarget();
    void OnLostTarget();
    void OnRadarReset();
    void ShowRadarValue();
    void SoundRadar();

    // Ignored once dead; health at 0 or below kills. The owner is not used.
    void ApplyDamage(float getDamage, GameObject* damageOwner) override;

protected:
    // The shot; nothing here, each variant supplies it.
    virtual void Fire() {}
    virtual void Death();

    // The variants' shared pieces. A pooled bullet from bulletPoolKey at the muzzle, fired at
    // the target; an exhausted pool skips the shot.
    void FirePooledBullet();
    // Turns the enemy's heading (never its tilt) toward the target at frame time * rate.
    void TurnHeadingToTarget(float rate);

private:
    void SetLightColor(const Color& color);
    // The detector the handlers were added to, so they can be removed again.
    Ref<Detector> subscribedDetector_;
};

}  // namespace sky
