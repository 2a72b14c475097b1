#pragma once
// AnimatorSystem: advances the enabled animators of a world once a frame, after Update, the
// routines and the tweens (see animator.h), by the scaled frame time. Animators enabled during
// the pass first advance in the next frame. An error inside one animator is reported as a hook
// error of "Animator" and the others carry on; an animator whose controller file cannot be used
// is reported once and then stands still.
#include <cstddef>

#include "platform/anim/animator.h"
#include "platform/core/slot_list.h"
#include "platform/scene/world.h"

namespace sky {

class AnimatorSystem final : public WorldSystem {
public:
    explicit AnimatorSystem(World&) {}
    int order() const override { return 20; }
    void AfterUpdate() override;

    // One pass over the animators with the given frame time.
    void Advance(float deltaTime);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t count() const { return animators_.liveCount(); }

private:
    // The order of animators does not matter.
    using List = SlotList<Animator, SlotRemoval::SwapAndPop, MemberSlot<&Animator::systemSlot_>>;
    List animators_;
};

}  // namespace sky
