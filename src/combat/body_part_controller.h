#pragma once
// BodyPartController: a collider part of a body (a head, a limb) that hands the damage it
// takes, times multiply, to the damage receiver on baseDamageableObject, with the owner
// unchanged. The receiver is looked up before the part's first frame.
#include "game/i_damageable.h"
#include "platform/scene/component.h"

namespace sky {

class BodyPartController final : public Behaviour, public IDamageable {
public:
    // Authored.
    float multiply = 1.0f;
    Ref<GameObject> baseDamageableObject;

    void Start() override;
    // A part whose base carries no receiver cannot hand damage on: a missing-reference error
    // naming baseDamageable, so the level design sees it.
    void ApplyDamage(float damage, GameObject* damageOwner) override;

    // Null before the first frame, without a receiver, or once it is destroyed.
    IDamageable* baseDamageable() const;

private:
    // Held as a handle, so a destroyed receiver reads as missing rather than dangling.
    Ref<Component> baseDamageable_;
};

}  // namespace sky
