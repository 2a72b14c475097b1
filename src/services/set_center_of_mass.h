#pragma once
// SetCenterOfMass: gives a physics body an authored centre of mass when the component is
// created (a low centre keeps a tall body from tipping over).
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class Rigidbody;

class SetCenterOfMass final : public Behaviour {
public:
    // Authored.
    Ref<Rigidbody> rb;
    Vector3 newCenterOfMass{0.0f};  // in the body's local space

    void Awake() override;
};

}  // namespace sky
