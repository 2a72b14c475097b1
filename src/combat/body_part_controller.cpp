/*
 * Forwards damage on a body part to the object it belongs to, scaled by multiply. Start looks up
 * the receiver, which ApplyDamage then needs.
 */
#include "combat/body_part_controller.h"

#include "platform/core/errors.h"
#include "platform/scene/game_object.h"

namespace sky {
void BodyPartController::Start() {
    GameObject* base = baseDamageableObject.Get();
    IDamageable* receiver = base != nullptr ? base->GetComponent<IDamageable>() : nullptr;
    // Kept as a Component reference and cast back on use; null stays null.
    baseDamageable_ = dynamic_cast<Component*>(receiver);
}

IDamageable* BodyPartController::baseDamageable() const {
    return dynamic_cast<IDamageable*>(baseDamageable_.Get());
}

void BodyPartController::ApplyDamage(float damage, GameObject* damageOwner) {
    IDamageable* receiver = baseDamageable();
    if (receiver == nullptr) {
        throw MissingReferenceError("baseDamageable of body part " + name());
    }
    // With multiply 2, damage 10 arrives as 20.
    receiver->ApplyDamage(multiply * damage, damageOwner);
}

}  // namespace sky
