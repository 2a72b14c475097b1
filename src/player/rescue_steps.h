#pragma once
// The steps both rescue variants share: taking a hostage (once), announcing a saved one, and
// the rope's knock on a loose object.
#include "platform/scene/transform.h"

namespace sky {

class PlayerController;
struct Collision;

// Switches the hostage's colliders off, so that it leaves the aim volume and cannot be taken
// again. False when it was taken already: a second completion reported in the same physics
// step, before the switched-off collider stops the reports, must not count it twice.
[[nodiscard]] bool TakeHostage(Transform& hostage);

// The hostage has reached the rope end or the body: the green "HOSTAGE SAVED" banner, the
// vehicle's OnHostageSaved and a success haptic.
void AnnounceHostageSaved(PlayerController& vehicle);

// A loose object's body (a kinematic container, say) becomes simulated and is knocked at speed
// 3 in a random direction, with a soft haptic. Scenery without a body is left alone.
void KnockLooseObject(Collision& other);

}  // namespace sky
