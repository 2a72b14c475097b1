#pragma once
// RagdollController: switches a body between animated and physically simulated. At creation
// it collects every physics body on its object and its active children; off, they are
// kinematic and the animator (if set) plays; on, they are simulated and the animator is off,
// so the limbs, joined to each other, fall as one body.
//
// Created with isRagdoll on, it only switches the animator off: the bodies stay as authored
// and IsRagdoll reads false until the first SetRagdollState.
//
// It is also an animation-state hook: entering a state whose hooks name "RagdollController"
// (a soldier's Death) switches the ragdoll on, so a killed body falls the frame it dies.
#include <vector>

#include "platform/anim/animator_state_listener.h"
#include "platform/scene/component.h"

namespace sky {

class Animator;
class Rigidbody;

class RagdollController final : public Behaviour, public AnimatorStateListener {
public:
    // Authored.
    Ref<Animator> animator;  // optional
    bool isRagdoll = false;

    void Awake() override;

    void EnableRagdoll() { SetRagdollState(true); }
    void DisableRagdoll() { SetRagdollState(false); }
    void SetRagdollState(bool ragdollIsActive);
    bool IsRagdoll() const { return isRagdoll_; }

    void OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) override;

    const std::vector<Ref<Rigidbody>>& ragdollBodies() const { return ragdollBodies_; }

private:
    std::vector<Ref<Rigidbody>> ragdollBodies_;
    bool isRagdoll_ = false;
};

}  // namespace sky
