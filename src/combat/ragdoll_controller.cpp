/*
 * Keeps the animator and the physics bodies from driving the same limbs at once: Awake gathers the
 * bodies, and SetRagdollState puts them and the animator into opposite modes.
 */
#include "combat/ragdoll_controller.h"

#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace sky {
void RagdollController::Awake() {
    std::vector<Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies);
    ragdollBodies_.assign(bodies.begin(), bodies.end());
    if (!isRagdoll) {
        SetRagdollState(false);
    } else if (Animator* controller = animator.Get()) {
        controller->SetEnabled(false);
    }
}

void RagdollController::SetRagdollState(bool ragdollIsActive) {
    for (const Ref<Rigidbody>& body : ragdollBodies_) {
        // A reference that no longer yields a body is skipped, and the others still switch.
        if (Rigidbody* live = body.Get()) {
            live->SetIsKinematic(!ragdollIsActive);
        }
    }
    isRagdoll_ = ragdollIsActive;
    if (Animator* controller = animator.Get()) {
        controller->SetEnabled(!ragdollIsActive);
    }
}

void RagdollController::OnAnimatorStateEnter(Animator& /*animator*/,
                                             const AnimatorState& /*state*/) {
    EnableRagdoll();
}

}  // namespace sky
