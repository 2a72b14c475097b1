/*
 * Connects detector and aim volume reports to the vehicle's gun and aim counter. Detector reports
 * choose currentTarget and set isSeeEnemy, which Fire reads in the frame update. The aim volume's
 * stay reports advance a separate count in fixed steps, and a full count calls a collect method of
 * the derived class. Start subscribes to the detector and OnDestroy unsubscribes, so no enemy is
 * targeted before Start has run.
 */
#include "player/player_controller.h"

#include <cmath>
#include <string>

#include "ai/detection/detector.h"
#include "combat/bullet_controller.h"
#include "flow/game_manager.h"
#include "flow/player_stats.h"
#include "platform/audio/audio.h"
#include "platform/core/countdown.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/fx/particle_system.h"
#include "platform/graphics/camera.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/object_follower.h"

namespace sky {

namespace {

constexpr float kPlayerBulletSpeed = 12.0f;
constexpr float kCounterGrowSeconds = 0.4f;
constexpr float kCounterShrinkSeconds = 0.2f;
constexpr float kSteeringHeight = 50.0f;

bool IsCollectable(const Collider& other) {
    return other.CompareTag("Hostage") || other.CompareTag("Chest");
}

}  // namespace

void PlayerController::Start() {
    movePosition = moveTarget->position();
    movePosition.y = kSteeringHeight;
    if (Transform* rig = cameraRootTransform.Get()) {
        if (auto* follower = rig->gameObject().GetComponent<ObjectFollower>()) {
            // The zero offset replaces the one the follower holds, so the rig settles on the
            // marker itself.
            follower->SetTarget(moveTarget.Get(), kVectorZero);
        }
    }
    if (Detector* detector = fireDetector.Get()) {
        detector->onDetected.Add(
            Callback<Ref<GameObject>>::Of<&PlayerController::OnDetected>(this));
        detector->onLostDetection.Add(
            Callback<Ref<GameObject>>::Of<&PlayerController::OnLostDetection>(this));
        // Kept apart from fireDetector so that OnDestroy unsubscribes from this very detector,
        // even if the field points elsewhere by then.
        subscribedDetector_ = detector;
    }
}

void PlayerController::OnDestroy() {
    if (Detector* detector = subscribedDetector_.Get()) {
        detector->onDetected.Remove(
            Callback<Ref<GameObject>>::Of<&PlayerController::OnDetected>(this));
        detector->onLostDetection.Remove(
            Callback<Ref<GameObject>>::Of<&PlayerController::OnLostDetection>(this));
    }
}

void PlayerController::Update() {
    if (GameManager::gameState != GameState::InGame) {
        return;
    }
    Fire();
    ChangeCameraRotation();
    ChangeMovePosition();
}

void PlayerController::StartGame() {
    movement->SetEnabled(true);
}

void PlayerController::ContinueGame() {
    movement->SetEnabled(true);
}

void PlayerController::OnDetected(Ref<GameObject> obj) {
    if (isSeeEnemy || obj.IsEmpty()) {
        return;
    }
    currentTarget = &obj->transform();
    targetObject_ = obj;
    isSeeEnemy = true;
}

void PlayerController::OnLostDetection(Ref<GameObject> obj) {
    // Compared by identity: a destroyed target is still told apart from the others.
    if (!isSeeEnemy || obj.id() != targetObject_.id()) {
        return;
    }
    GameObject* next = NextTarget(*fireDetector);
    if (next != nullptr) {
        currentTarget = &next->transform();
        targetObject_ = next;
    } else {
        isSeeEnemy = false;
    }
}

GameObject* PlayerController::NextTarget(const Detector& detector) {
    if (detector.DetectedGameObjectLength() == 0) {
        return nullptr;
    }
    if (GameObject* drawn = detector.GetRandomDetectedObject()) {
        return drawn;
    }
    // A destroyed entry stays listed until the next pass and its later loss is not the
    // target's: the vehicle takes a live one now rather than ignore it until it leaves.
    for (const Ref<GameObject>& entry : detector.detectedObjects) {
        if (GameObject* live = entry.Get()) {
            return live;
        }
    }
    return nullptr;
}

void PlayerController::Fire() {
    if (!isHaveGun || !isSeeEnemy) {
        return;
    }
    Transform* target = currentTarget.Get();
    if (target == nullptr) {
        // Dropping the flag lets the next OnDetected report be accepted, which would be refused
        // while a target seems to be held.
        isSeeEnemy = false;
        return;
    }
    Transform& gun = *gunObject;
    gun.SetRotation(mathf::LookRotation(target->position() - gun.position()));
    // Runs down only on frames with the gun and a live target, so the wait pauses in between.
    fireDelay -= Time::deltaTime();
    if (!CountdownDone(fireDelay)) {
        return;
    }
    // Assigned, not added, so time past zero is dropped: with 0.01 s left and a 0.02 s frame, the
    // next wait is still the whole FireTime.
    fireDelay = PlayerStats::FireTime;
    const Vector3 muzzle = firePoint->position();
    GameObject* copy = world()->Instantiate(*bulletPrefab, muzzle, kQuaternionIdentity);
    auto* bullet = copy->GetComponent<BulletController>();
    if (bullet == nullptr) {
        world()->Destroy(copy);
        throw MissingReferenceError("BulletController on bulletPrefab of " + name());
    }
    bullet->SetSpeed(kPlayerBulletSpeed)
        .Fire(target->position() - muzzle, PlayerStats::Damage, &helicopter->gameObject());
    Haptics::Play(HapticStyle::SoftImpact);
}

void PlayerController::OnAimStayTrigger(Collider& other) {
    // Flying too fast pauses the count and does not reset it: stopped at 2 s of 3, it goes on from
    // 2 once the vehicle slows down, as long as no leave report came.
    if (!IsCollectable(other) || movement->currentSpeed > MaxAimSpeed) {
        return;
    }
    if (!isSeeCollectable) {
        StartAimCount(other);
    }
    aimTimeCounter += Time::fixedDeltaTime();
    ShowAimCount();
    if (!CountUpDone(aimTimeCounter, maxAimTimeCounter)) {
        return;
    }
    if (other.CompareTag("Hostage")) {
        OnCollectHostage(other.transform());
    } else {
        OnCollectChest(other.transform());
    }
    // A further stay report for the same object starts a new count from zero, so the collect
    // methods have to cope with being called again for it.
    isSeeCollectable = false;
    ShrinkAimCounter(false);
}

void PlayerController::OnAimExitTrigger(Collider& other) {
    if (!IsCollectable(other)) {
        return;
    }
    isSeeCollectable = false;
    aimCounterTween.Kill();
    ShrinkAimCounter(true);
}

void PlayerController::StartAimCount(const Collider& other) {
    isSeeCollectable = true;
    aimCounterTween.Kill();
    aimCounterTween = Tween::Scale(aimCounter->transform(), 1.0f, kCounterGrowSeconds);
    aimTimeCounter = 0.0f;
    // No shown number equals -1, so the opening 0 counts as new and ticks.
    shownAimSeconds_ = -1;
    // The limit still belongs to the previous count here, but 0 seconds gives a fill of 0 whatever
    // it is.
    ShowAimCount();
    maxAimTimeCounter = other.CompareTag("Hostage") ? HostageKeepTime : ChestCollectTime;
}

void PlayerController::ShrinkAimCounter(bool keep) {
    TweenHandle shrink =
        Tween::Scale(aimCounter->transform(), 0.0f, kCounterShrinkSeconds).SetEase(Ease::InBack);
    if (keep) {
        // Kept so that the next StartAimCount can kill the shrink before it grows the counter.
        aimCounterTween = shrink;
    }
}

void PlayerController::ShowAimCount() {
    // Whole seconds, rounded as a number shown without decimals is; each new one ticks.
    const long shown = std::lround(aimTimeCounter);
    if (shown != shownAimSeconds_) {
        shownAimSeconds_ = shown;
        // Halves round up, so a hostage's 3 s count ticks at about 0, 0.5, 1.5 and 2.5 s with
        // pitches 1.0, 1.12, 1.24 and 1.36, while a chest's 0.25 s count ticks only at 0.
        Audio::Play(aimTickSound, {.pitch = 1.0f + 0.12f * static_cast<float>(shown)});
    }
    aimCounterText->text = std::to_string(shown);
    const float fill = maxAimTimeCounter > 0.0f ? aimTimeCounter / maxAimTimeCounter : 0.0f;
    aimCounterProgress->SetFillAmount(fill);
}

void PlayerController::OnRopeCollision(Collision&) {}

}  // namespace sky
