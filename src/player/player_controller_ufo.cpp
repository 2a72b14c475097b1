/*
 * Turns each collected hostage into a glide toward the body and keeps the beam in step with the
 * glides under way. Taking a hostage raises hostagesInBeam_ and starts a tween; its completion
 * lowers the count, hides the hostage, pulses the body and announces the rescue. The raise and the
 * lowering must stay paired, or the beam sticks on or goes out early.
 */
#include "player/player_controller_ufo.h"

#include "combat/chest_controller.h"
#include "flow/hostages_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"
#include "player/rescue_steps.h"

namespace sky {
void PlayerControllerUfo::Start() {
    PlayerController::Start();
    ShowBeam();
}

void PlayerControllerUfo::OnCollectHostage(Transform& hostage) {
    // A repeated report for the same hostage stops here, before it could raise the rescue count
    // and hostagesInBeam_ a second time.
    if (!TakeHostage(hostage)) {
        return;
    }
    // Counted before anything can fail, so that a level is never left one hostage short.
    HostagesManager::CollectHostage();
    hostage.SetParent(helicopter.Get(), true);
    ++hostagesInBeam_;
    ShowBeam();
    Audio::Play(ropeSound);
    // The tween ends 0.8 s later, when either object may be gone, so both are held as Refs and
    // tested.
    Ref<PlayerControllerUfo> self = this;
    Ref<Transform> taken = &hostage;
    Tween::LocalMove(hostage, kVectorZero, BeamSeconds)
        .SetEase(Ease::InCubic)
        .OnComplete([self, taken] {
            if (self && taken) {
                self->OnHostageArrived(*taken);
            }
        });
}

void PlayerControllerUfo::OnCollectChest(Transform& chest) {
    auto* controller = chest.gameObject().GetComponent<ChestController>();
    if (controller == nullptr) {
        throw MissingReferenceError("ChestController on " + chest.gameObject().name());
    }
    if (controller->isCollected()) {
        return;
    }
    controller->Collect();
    Haptics::Play(HapticStyle::Success);
}

void PlayerControllerUfo::OnGainSpecialPower(RewardType) {
    UfoCollectAnim();
}

void PlayerControllerUfo::OnRopeCollision(Collision& other) {
    KnockLooseObject(other);
}

void PlayerControllerUfo::UfoCollectAnim() {
    Transform& body = *helicopter;
    // Must come before the scale is read: a body of scale 1 caught at 1.1 would otherwise peak at
    // 1.265 and settle at 1.1.
    Tween::Complete(body, false);
    const Vector3 scale = body.localScale();
    Tween::Scale(body, scale * PulseScale, PulseSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo);
}

void PlayerControllerUfo::OnHostageArrived(Transform& hostage) {
    // Lowered before ShowBeam reads it: with two hostages gliding, 2 becomes 1 and the beam stays
    // on.
    --hostagesInBeam_;
    ShowBeam();
    hostage.gameObject().SetActive(false);
    UfoCollectAnim();
    AnnounceHostageSaved(*this);
}

void PlayerControllerUfo::ShowBeam() {
    if (GameObject* shown = beam.Get()) {
        shown->SetActive(hostagesInBeam_ > 0);
    }
}

}  // namespace sky
