/*
 * Walks the slot list of animators under a Pass object and steps those present through
 * GuardedCall.
 */
#include "platform/anim/animator_system.h"

#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/scene/guarded_call.h"

namespace sky {

void AnimatorSystem::AfterUpdate() {
    Advance(Time::deltaTime());
}

void AnimatorSystem::Advance(float deltaTime) {
    const List::Pass pass(animators_);
    // Fixed before the loop, so entries appended by an animator's own Advance lie beyond this
    // bound and are not visited now.
    const std::size_t end = animators_.size();
    for (std::size_t i = 0; i < end; ++i) {
        Animator* animator = animators_.at(i);
        if (animator == nullptr) {
            continue;
        }
        GuardedCall(animator, "Animator", [&] { animator->Advance(deltaTime); });
    }
}

void AnimatorSystem::Add(Animator& animator) {
    animators_.Add(animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    animators_.Remove(animator);
}

}  // namespace sky
