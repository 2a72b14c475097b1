#pragma once
// RandomAnimation: an animation-state hook that adds variety. When a state whose hooks name
// "RandomAnimation" is entered, it switches the animator to the state named like one of
// `animations`, picked uniformly, and with randomSpeed also sets the playback speed to a
// uniform value in [0.8, 1.2]. A pick of the state just entered leaves it playing rather than
// restarting it, which would enter it again and pick again.
#include <string>
#include <vector>

#include "platform/anim/animator_state_listener.h"
#include "platform/scene/component.h"

namespace sky {

class RandomAnimation final : public Behaviour, public AnimatorStateListener {
public:
    static constexpr float kMinSpeed = 0.8f;
    static constexpr float kMaxSpeed = 1.2f;

    // Authored: the clip names to pick from (each the name of a state), at least one.
    std::vector<std::string> animations;
    bool randomSpeed = false;

    void OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) override;
};

}  // namespace sky
