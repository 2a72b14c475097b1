#pragma once
// IDamageable: the one way anything in the game takes damage. damage is in health points;
// damageOwner is the scene object that caused it (the shooter), or null.
//
// A damage receiver is looked up on the touched collider's own object only, never on its
// parents or children: a body made of several colliders carries a body part on each.
namespace sky {

class GameObject;

class IDamageable {
public:
    virtual void ApplyDamage(float damage, GameObject* damageOwner) = 0;

protected:
    ~IDamageable() = default;
};

}  // namespace sky
