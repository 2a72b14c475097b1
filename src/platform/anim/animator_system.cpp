#include "platform/anim/animator_system.h"

#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/scene/guarded_call.h"

namespace sky {

void AnimatorSystem::AfterUpdate() {
    Advance(Time::deltaTime());
}

void AnimatorSystem::Advance(float deltaTime) {
    walking_ = true;
    const std::size_t end = animators_.size();
    for (std::size_t i = 0; i < end; ++i) {
        Animator* animator = animators_[i];
        if (animator == nullptr) {
            continue;
        }
        GuardedCall(animator, "Animator", [&] { animator->Advance(deltaTime); });
    }
    walking_ = false;
    Compact();
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.systemSlot_ >= 0) {
        return;
    }
    animator.systemSlot_ = static_cast<std::int32_t>(animators_.size());
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const std::int32_t slot = animator.systemSlot_;
    if (slot < 0) {
        return;
    }
    animator.systemSlot_ = -1;
    if (walking_) {
        animators_[static_cast<std::size_t>(slot)] = nullptr;
        ++holes_;
        return;
    }
    Animator* last = animators_.back();
    animators_[static_cast<std::size_t>(slot)] = last;
    last->systemSlot_ = slot;
    animators_.pop_back();
    if (last == &animator) {
        animator.systemSlot_ = -1;
    }
}

void AnimatorSystem::Compact() {
    if (holes_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (Animator* animator : animators_) {
        if (animator != nullptr) {
            animator->systemSlot_ = static_cast<std::int32_t>(kept);
            animators_[kept++] = animator;
        }
    }
    animators_.resize(kept);
    holes_ = 0;
}

}  // namespace sky
