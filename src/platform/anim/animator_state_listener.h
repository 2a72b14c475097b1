#pragma once
// AnimatorStateListener: a component (on the animator's own object) that reacts when the
// animator enters a state. A state lists the type names of the listeners it calls in its
// "hooks"; a component is called when its registered type, or one of its base types, carries a
// listed name and it is active and enabled. The call comes once per entry, from inside the
// animator's advance; calling Play there redirects the animator within the same frame.
namespace sky {

class Animator;
struct AnimatorState;

class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    virtual void OnAnimatorStateEnter(Animator& animator, const AnimatorState& state) = 0;
};

}  // namespace sky
