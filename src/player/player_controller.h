#pragma once
// PlayerController: the player's vehicle, one per level. Abstract: the helicopter and the
// saucer differ only in how they take a hostage or a chest and greet a gained power.
//
// Each frame tick, only while the game is InGame: Fire, then ChangeCameraRotation, then
// ChangeMovePosition (steering, see player_controller_steering.cpp). Two targets, chosen
// independently:
//   - enemies, from the fire detector: the first one reported is kept until it is lost, then
//     a random one of those still listed; with the Gun power the gun turns to it and one
//     bullet leaves every PlayerStats::FireTime seconds of frames with a target;
//   - hostages and chests, from the aim volume's stay and leave reports: while one stays
//     inside and the vehicle is nearly still (at most 1.5 units per second) the aim counter
//     fills (3 s for a hostage, 0.25 s for a chest), then that one is collected.
// Powers, health and death live in player_controller_powers.cpp.
#include <array>
#include <string>

#include "game/i_damageable.h"
#include "game/reward_type.h"
#include "platform/core/types.h"
#include "platform/data/layer_mask.h"
#include "platform/data/template_ref.h"
#include "platform/physics/raycast_hit.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/tween/tween_handle.h"
#include "player/player_movement.h"

namespace sky {

class Camera;
class Collider;
class Detector;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
struct Collision;

class PlayerController : public Behaviour, public IDamageable {
public:
    static constexpr float HostageKeepTime = 3.0f;    // seconds of aiming for a hostage
    static constexpr float ChestCollectTime = 0.25f;  // seconds of aiming for a chest
    static constexpr float MaxAimSpeed = 1.5f;        // fastest the vehicle may fly to aim

    // Authored.
    Ref<PlayerMovement> movement;
    Ref<Transform> cameraTransform;      // its right and forward axes orient steering
    Ref<Transform> cameraRootTransform;  // the camera rig, followed and turned each frame
    Ref<Camera> cameraComponent;         // its field of view widens as the vehicle lags
    Ref<Transform> helicopter;           // the body: owner of shots, target of homing shots
    Ref<GameObject> helicopterFractured;
    TemplateRef explodeParticle;
    Ref<GameObject> smokeParticle;
    Ref<Transform> moveTarget;  // the aim marker on the ground
    LayerMask aimLayer;         // what the steering ray hits
    Ref<RectTransform> aimCounter;
    Ref<Text> aimCounterText;
    Ref<Image> aimCounterProgress;
    std::string aimTickSound;    // each time the aim counter shows a new whole second
    std::string powerSound;      // a special power gained
    std::string ropeSound;       // the rope (or beam) sent down to a hostage or a chest
    std::string rescueSound;     // a hostage saved
    std::string bombBlastSound;  // under the explosion's own sound, where the bomb goes off
    Ref<Image> healthProgress;
    Ref<GameObject> healthBg;
    Ref<GameObject> shieldObject;
    Ref<ParticleSystem> hitParticle;  // optional: sparks on the hull when a hit hurts
    Ref<Transform> firePoint;
    Ref<Detector> fireDetector;
    Ref<Transform> gunObject;
    TemplateRef bulletPrefab;
    TemplateRef bombPrefab;
    LayerMask bombLayerMask;

    // Run time.
    Vector3 movePosition{0.0f};  // the steering point; its height is always 50
    RaycastHit hit;              // the last steering ray
    Quaternion cameraRotateTo{1.0f, 0.0f, 0.0f, 0.0f};
    float aimMoveSpeed = 5.0f;  // steering gain

    Event<> OnHostageSaved;
    // Raised by an enemy when it first detects the vehicle, with the enemy's object.
    Event<GameObject*> OnPLayerDetected;

    bool isDeath = false;  // destroyed: later damage is ignored
    bool isHaveShield = false;
    RoutineHandle shieldCoroutine;
    WaitForSeconds shieldDelay{3.0f};
    bool isHaveGun = false;
    float fireDelay = 0.0f;  // seconds left until the next shot
    std::array<Collider*, 20> bombHitResult{};
    WaitForSeconds bombDelay{2.0f};
    float aimTimeCounter = 0.0f;
    float maxAimTimeCounter = 0.0f;
    bool isSeeCollectable = false;
    bool isSeeEnemy = false;
    Ref<Transform> currentTarget;  // meaningful only while isSeeEnemy
    TweenHandle aimCounterTween;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Called by GameManager when play begins or continues: the movement is switched on.
    void StartGame();
    void ContinueGame();

    // The aim volume's reports, wired in the level design through its event forwarder.
    void OnAimStayTrigger(Collider& other);
    void OnAimExitTrigger(Collider& other);

    // Powers, health and death.
    void GainSpecialPower(RewardType rewardType);
    void OnUseShield();
    void OnUseBomb();
    void ApplyDamage(float damage, GameObject* damageOwner) final;

    // The rescue of each variant.
    virtual void OnCollectHostage(Transform& hostage) = 0;
    virtual void OnCollectChest(Transform& chest) = 0;
    virtual void OnGainSpecialPower(RewardType rewardType) = 0;
    virtual void OnRopeCollision(Collision& other);

protected:
    Ref<Transform> ropeKeeper;  // the end of the helicopter's rope
    Ref<ParticleSystem> healthParticle;
    Ref<ParticleSystem> shieldParticle;
    Ref<ParticleSystem> gunParticle;
    TemplateRef hostageSaveParticle;

private:
    long shownAimSeconds_ = -1;  // the aim counter's shown number, so each new one ticks once
    friend struct PlayerControllerDeclaration;

    void Fire();
    void ChangeCameraRotation();
    void ChangeMovePosition();
    void OnDetected(Ref<GameObject> obj);
    void OnLostDetection(Ref<GameObject> obj);
    // A random entry of the detector's list, or a live one when that entry was destroyed.
    static GameObject* NextTarget(const Detector& detector);
    void StartAimCount(const Collider& other);
    void ShrinkAimCounter(bool keep);
    void ShowAimCount();

    Routine ShieldDelay();
    Routine BombDelay();
    void ShowHealth();
    void Death();

    // The fire detector the events were added to, so they can be removed again.
    Ref<Detector> subscribedDetector_;
    // The targeted enemy's object, compared by identity with what the detector loses.
    Ref<GameObject> targetObject_;
};

}  // namespace sky
