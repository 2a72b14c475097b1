/*
 * Opens a reward chest once and carries its prize to the player. Collect sets a flag and starts
 * the ChestAnimation routine, which waits, swaps the glows and passes the reward's model to
 * MakeGainAnimation. Two chained tweens then bring the model to the vehicle and run the grant
 * callback at the end. Without a model, the routine waits out the same time and grants the power
 * itself.
 */
#include "combat/chest_controller.h"

#include <utility>

#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/audio/audio.h"
#include "platform/audio/screen_pan.h"
#include "platform/core/errors.h"
#include "platform/core/trace.h"
#include "platform/core/vector_math.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"

namespace sky {
namespace {

constexpr float kRiseHeight = 2.0f;
constexpr float kRiseSeconds = 1.0f;
constexpr float kFlightSeconds = 0.5f;

// Looks the player up on each call instead of keeping a reference, so the level must have its
// player whenever a flight or a grant begins.
PlayerController& Player() {
    return *LevelManagers::References().playerController;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

}  // namespace

void ChestController::Start() {
    if (Transform* model = RewardModel().Get()) {
        model->gameObject().SetActive(true);
    }
}

void ChestController::Collect() {
    // Two completions can arrive in one physics step, before the switched-off collider stops
    // the reports: the chest opens for the first only.
    if (isCollected_) {
        return;
    }
    // Set before the calls below, so a second Collect made while they run returns at once.
    isCollected_ = true;
    if (auto* collider = gameObject().GetComponent<Collider>()) {
        collider->SetEnabled(false);
    }
    if (Animator* opening = animator.Get()) {
        opening->SetTrigger("Collect");
    }
    if (Trace::On()) {
        Trace::Emit("chest_collected", {{"reward", RewardTypeName(rewardType)}});
    }
    Audio::Play(openSound, {.pan = ScreenPan(transform().position())});
    StartRoutine(ChestAnimation());
}

Routine ChestController::ChestAnimation() {
    // Stopped before the flight starts, or the idle tween would go on animating the models while
    // one of them is being moved.
    if (TweenAnimation* idle = itemModelsRoot.Get()) {
        idle->Kill();
    }
    co_await openDelay_;
    const Ref<GameObject>& glow = RewardGlow();
    Show(chestGlow, false);
    Show(glow, true);
    const RewardType reward = rewardType;
    // Captures a copy of the reward and nothing of the chest, so the grant does not depend on the
    // chest still existing, nor on a later change of rewardType.
    auto grant = [reward] { Player().GainSpecialPower(reward); };
    if (Transform* model = RewardModel().Get()) {
        MakeGainAnimation(*model, grant);
    } else {
        // Equals kRiseSeconds + kFlightSeconds (1 + 0.5). Change all three together, or chests
        // without a model pay out at a different moment.
        co_await flightTime_;
        grant();
    }
}

void ChestController::MakeGainAnimation(Transform& animatedObject,
                                        TweenCallback OnAnimationComplete) {
    animatedObject.gameObject().SetActive(true);
    // Kept as handles because the callbacks below run after the rise and after the flight, when
    // either object may have been destroyed.
    Ref<Transform> vehicle = Player().helicopter;
    Ref<Transform> object = &animatedObject;
    const Vector3 start = animatedObject.position();
    if (GameObject* camera = LevelManagers::References().cameraGameobject.Get()) {
        Tween::Rotate(animatedObject, mathf::LookRotation(camera->transform().position() - start),
                      kRiseSeconds);
    }
    Tween::Move(animatedObject, start + Vector3(0.0f, kRiseHeight, 0.0f), kRiseSeconds)
        .OnComplete([vehicle, object, done = std::move(OnAnimationComplete)]() mutable {
            Transform* body = vehicle.Get();
            Transform* model = object.Get();
            if (body == nullptr || model == nullptr) {
                return;  // the vehicle or the model went with its level
            }
            // With the vehicle as parent, a moving goal becomes a fixed one: a local move to zero
            // ends at the body's origin however the vehicle flies meanwhile.
            model->SetParent(body, true);
            Tween::LocalMove(*model, kVectorZero, kFlightSeconds)
                .SetEase(Ease::InQuad)
                .OnComplete([object, done = std::move(done)]() mutable {
                    // Only the hiding depends on the model; the completion callback below runs
                    // even when this handle reads null.
                    if (Transform* arrived = object.Get()) {
                        arrived->gameObject().SetActive(false);
                    }
                    if (done) {
                        done();
                    }
                });
        });
}

const Ref<Transform>& ChestController::RewardModel() const {
    switch (rewardType) {
        case RewardType::Gun:
            return gunModel;
        case RewardType::Health:
            return healthModel;
        case RewardType::Shield:
            return shieldModel;
        case RewardType::Bomb:
            return bombModel;
    }
    // Start goes through this method as well, so a chest with such a value fails there and not
    // first at its pick-up.
    throw OutOfRangeError("rewardType");
}

const Ref<GameObject>& ChestController::RewardGlow() const {
    switch (rewardType) {
        case RewardType::Gun:
        case RewardType::Bomb:  // there is no bomb glow
            return gunGlowParticle;
        case RewardType::Health:
            return healthGlowParticle;
        case RewardType::Shield:
            return shieldGlowParticle;
    }
    throw OutOfRangeError("rewardType");
}

}  // namespace sky
