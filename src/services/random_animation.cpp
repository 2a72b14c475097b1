/*
 * Varies what plays when an animator state is entered, by drawing a clip and, if asked, a playback
 * speed.
 */
#include "services/random_animation.h"

#include "platform/anim/animator.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"

namespace sky {
void RandomAnimation::OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) {
    if (animations.empty()) {
        throw OutOfRangeError("animations: RandomAnimation on \"" + gameObject().name() +
                              "\" needs at least one clip");
    }
    // The upper bound is exclusive: three clips give 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(animations.size()));
    const std::string& picked = animations[static_cast<std::size_t>(index)];
    if (picked != state.name) {
        animator.Play(picked);
    }
    if (randomSpeed) {
        // Applies even when the pick was the state already playing.
        animator.speed = Random::Range(kMinSpeed, kMaxSpeed);
    }
}

}  // namespace sky
