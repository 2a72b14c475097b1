/*
 * Carries out a completed aim count with the rope. SendRope moves the rope end to the hostage or
 * chest and runs a callback on arrival, which ends in ReturnRope; a hostage also gets a delayed
 * shrink tween of its own, after which it is hidden. Start records the rope's rest position, so it
 * has to run before the rope first moves. The tween callbacks hold Refs and test them, since the
 * objects may be gone by the time they run.
 */
#include "player/player_controller_helicopter.h"

#include <utility>

#include "combat/chest_controller.h"
#include "flow/hostages_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "player/rescue_steps.h"

namespace sky {
namespace {

constexpr float kAboveChest = 1.0f;

ChestController& ChestOf(Transform& chest) {
    auto* controller = chest.gameObject().GetComponent<ChestController>();
    if (controller == nullptr) {
        throw MissingReferenceError("ChestController on " + chest.gameObject().name());
    }
    return *controller;
}

}  // namespace

void PlayerControllerHelicopter::Start() {
    PlayerController::Start();
    if (Transform* rope = ropeKeeper.Get()) {
        ropeRest_ = rope->localPosition();
    }
}

void PlayerControllerHelicopter::OnCollectHostage(Transform& hostage) {
    // A refused hostage changes nothing: it is neither counted nor sent the rope.
    if (!TakeHostage(hostage)) {
        return;
    }
    // Counted before anything can fail, so that a level is never left one hostage short.
    HostagesManager::CollectHostage();
    Ref<PlayerControllerHelicopter> self = this;
    Ref<Transform> taken = &hostage;
    SendRope(hostage.position(), RopeReachSeconds, [self, taken] {
        if (self && taken) {
            self->OnRopeReachedHostage(*taken);
        }
    });
    Tween::Scale(hostage, 0.0f, HostageShrinkSeconds)
        .SetEase(Ease::InBack)
        .SetDelay(HostageShrinkDelay)
        .OnComplete([self, taken] {
            if (self && taken) {
                self->OnHostageShrunk(*taken);
            }
        });
}

void PlayerControllerHelicopter::OnCollectChest(Transform& chest) {
    ChestController& controller = ChestOf(chest);
    if (controller.isCollected()) {
        return;
    }
    controller.Collect();
    Haptics::Play(HapticStyle::Success);
    Ref<PlayerControllerHelicopter> self = this;
    SendRope(chest.position() + Vector3(0.0f, kAboveChest, 0.0f), RopeChestSeconds, [self] {
        if (self) {
            self->ReturnRope();
        }
    });
}

void PlayerControllerHelicopter::OnRopeCollision(Collision& other) {
    KnockLooseObject(other);
}

void PlayerControllerHelicopter::SendRope(const Vector3& position, float seconds,
                                          TweenCallback arrived) {
    Transform& rope = *ropeKeeper;
    if (ropeFlight_.IsActive()) {
        // Completing instead of killing runs the earlier arrival callback, so a hostage the rope
        // was still on its way to is attached and announced at once.
        ropeFlight_.Complete();
    }
    // Comes after Complete, whose callback starts a return through ReturnRope; left running, that
    // return would pull the rope against the new flight.
    ropeReturn_.Kill();
    Audio::Play(ropeSound);
    ropeFlight_ = Tween::Move(rope, position, seconds).OnComplete(std::move(arrived));
}

void PlayerControllerHelicopter::ReturnRope() {
    ropeReturn_.Kill();
    if (Transform* rope = ropeKeeper.Get()) {
        // Local space, so the rope end goes back to its rest place relative to its parent,
        // wherever that has moved meanwhile.
        ropeReturn_ = Tween::LocalMove(*rope, ropeRest_, RopeReturnSeconds);
    }
}

void PlayerControllerHelicopter::OnRopeReachedHostage(Transform& hostage) {
    // Attached before ReturnRope so that the hostage is carried along.
    hostage.SetParent(ropeKeeper.Get(), true);
    AnnounceHostageSaved(*this);
    ReturnRope();
}

void PlayerControllerHelicopter::OnHostageShrunk(Transform& hostage) {
    if (const GameObject* effect = hostageSaveParticle.Get()) {
        world()->Instantiate(*effect, hostage.position(), kQuaternionIdentity);
    }
    // At zero scale it shows nothing, but it could still puff its sad effect from the rope end.
    hostage.gameObject().SetActive(false);
}

}  // namespace sky
