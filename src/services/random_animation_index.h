#pragma once
// RandomAnimationIndex: an animation-state hook that picks a variant. When a state whose hooks
// name "RandomAnimationIndex" is entered, it sets the float parameter keyName of the animator
// to a whole number drawn uniformly from 0 up to (not including) length; a length of 1 or less
// always gives 0.
#include <cstdint>
#include <string>

#include "platform/anim/animator_state_listener.h"
#include "platform/scene/component.h"

namespace sky {

class RandomAnimationIndex final : public Behaviour, public AnimatorStateListener {
public:
    // Authored.
    std::int32_t length = 0;  // number of variants
    std::string keyName;      // a float parameter of the animator's controller

    void OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) override;
};

}  // namespace sky
