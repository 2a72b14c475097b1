/*
 * Holds the rescue steps as free functions without state of their own: whether a hostage has been
 * taken is read from its colliders' enabled flags.
 */
#include "player/rescue_steps.h"

#include <vector>

#include "game/level_managers.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kKnockSpeed = 3.0f;
const Color kSavedBanner{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

// True when at least one collider was still on. A second call finds them all off and returns
// false, as does a hostage with no collider.
bool TakeHostage(Transform& hostage) {
    std::vector<Collider*> colliders;
    hostage.gameObject().GetComponents(colliders);
    bool wasWaiting = false;
    for (Collider* collider : colliders) {
        // The flag is read before the collider is switched off; the other way round the result
        // would be false every time.
        wasWaiting = wasWaiting || collider->enabled();
        collider->SetEnabled(false);
    }
    return wasWaiting;
}

void AnnounceHostageSaved(PlayerController& vehicle) {
    LevelManagers::UI().ShowInGameInfo("HOSTAGE SAVED", kSavedBanner);
    if (Trace::On()) {
        Trace::Emit("hostage_saved");
    }
    vehicle.OnHostageSaved.Invoke();
    Haptics::Play(HapticStyle::Success);
    Audio::Play(vehicle.rescueSound);
}

void KnockLooseObject(Collision& other) {
    Rigidbody* body = other.rigidbody;
    if (body == nullptr && other.collider != nullptr) {
        body = other.collider->attachedRigidbody();
    }
    if (body == nullptr) {
        return;
    }
    // Forces do not move a kinematic body, so this comes first. VelocityChange ignores mass, so
    // light and heavy objects gain the same speed.
    body->SetIsKinematic(false);
    body->AddForce(Random::onUnitSphere() * kKnockSpeed, ForceMode::VelocityChange);
    Haptics::Play(HapticStyle::SoftImpact);
}

}  // namespace sky
