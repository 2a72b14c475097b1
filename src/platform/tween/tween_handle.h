#pragma once
// TweenHandle: a weak handle to a running tween (pool slot + serial). Once the tween is killed
// or finished the handle is inert: queries answer false and every setting or control does
// nothing, so a field can hold the last tween started and be killed or completed at will.
//
// Settings take effect when applied before the tween's first frame, as in a chain right after
// the start:
//   handle = Tween::Value(1, 0, 0.5f,
//   setScale).SetUpdate(UpdateOn::RealTime).SetEase(Ease::Linear);
#include <cstdint>

#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_settings.h"

namespace sky {

class TweenHandle {
public:
    TweenHandle() = default;

    // Started, not yet killed or finished; a tween in its delay is active.
    [[nodiscard]] bool IsActive() const;
    // Stops the tween where it is, without its completion; with complete set, as Complete().
    void Kill(bool complete = false) const;
    // Jumps to the end value of the last loop and runs the completion (and the start callback
    // first, if the delay had not ended yet).
    void Complete() const;

    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // count: kInfiniteLoops, or the number of loops (values below 1 count as 1).
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenHandle SetUpdate(UpdateOn clock) const;
    // The end value counts from the start value: added to it (a rotation: applied after it).
    TweenHandle SetRelative(bool relative = true) const;
    // Files the tween under target (for Tween::Complete/Kill of a target). The tween also
    // stops by itself, without its completion, once target is destroyed: give a value tween
    // whose callbacks reach into a component that component as its target.
    TweenHandle SetTarget(const Object& target) const;
    // Runs when the delay has ended, before the first value is written.
    TweenHandle OnStart(TweenCallback callback) const;
    // Runs once the last loop has ended, or on Complete(); never after Kill().
    TweenHandle OnComplete(TweenCallback callback) const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(std::uint32_t slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}
    TweenRecord* Record() const;

    std::uint32_t slot_ = 0;
    std::uint32_t serial_ = 0;  // 0: no tween
};

}  // namespace sky
