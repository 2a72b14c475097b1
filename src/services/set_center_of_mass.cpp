/*
 * Hands the authored centre to the body once, in Awake.
 */
#include "services/set_center_of_mass.h"

#include "platform/physics/rigidbody.h"

namespace sky {
void SetCenterOfMass::Awake() {
    rb->SetCenterOfMass(newCenterOfMass);
}

}  // namespace sky
