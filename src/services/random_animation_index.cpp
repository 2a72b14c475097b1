/*
 * Draws a whole number and converts it, because the animator parameter it sets is a float.
 */
#include "services/random_animation_index.h"

#include "platform/anim/animator.h"
#include "platform/core/random.h"

namespace sky {
void RandomAnimationIndex::OnAnimatorStateEnter(Animator& animator, const AnimatorState&) {
    animator.SetFloat(keyName, static_cast<float>(Random::Range(0, length)));
}

}  // namespace sky
