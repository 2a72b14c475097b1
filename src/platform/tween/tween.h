#pragma once
// Tween: the entry points of the tweening library. Every start returns a TweenHandle for the
// settings (delay, easing, loops, clock, relative end, callbacks, target) and for control.
// Tweens run in the running world (World::Current()); starting one without a world throws.
//
//   Tween::Scale(body, 1.15f, 0.12f).SetLoops(2, LoopType::Yoyo);
//   Tween::Value(0, coins, 1, [this](float v) { ShowCoins(v); }).SetTarget(*this);
//
// The start value of a tween that reads its property (every tween but Value) is read when its
// delay ends. Closures up to InlineCallable::kInlineBytes cost no allocation.
#include <type_traits>
#include <utility>

#include "platform/core/types.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_value.h"

namespace sky {

class Tween {
public:
    // A plain number from `from` to `to`, reported to onUpdate(float) on every step.
    template <class F>
    static TweenHandle Value(float from, float to, float duration, F&& onUpdate);

    // Any float, Vector3, Vector4 (colour) or Quaternion property reached through
    // getter() -> V and setter(V). The tween is filed under target and stops once target is
    // destroyed, so getter and setter may use target freely.
    template <class V, class Getter, class Setter>
    static TweenHandle To(Object& target, Getter&& getter, Setter&& setter, const V& endValue,
                          float duration);

    // Pushes a Vector3 property toward start + offset and lets it spring back to exactly its
    // start (see punch.h for vibrato and elasticity).
    template <class Getter, class Setter>
    static TweenHandle Punch(Object& target, Getter&& getter, Setter&& setter, Vector3 offset,
                             float duration, int vibrato = 10, float elasticity = 1.0f);

    // Transforms. Each is filed under the transform.
    static TweenHandle Move(Transform& transform, Vector3 position, float duration);
    static TweenHandle LocalMove(Transform& transform, Vector3 position, float duration);
    // The shortest way, by spherical interpolation.
    static TweenHandle Rotate(Transform& transform, Quaternion rotation, float duration);
    static TweenHandle LocalRotate(Transform& transform, Quaternion rotation, float duration);
    static TweenHandle Scale(Transform& transform, float scale, float duration);
    static TweenHandle Scale(Transform& transform, Vector3 scale, float duration);
    static TweenHandle PunchPosition(Transform& transform, Vector3 offset, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& transform, Vector3 offset, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
    // offset in Euler degrees, applied on top of the local rotation the punch starts from.
    static TweenHandle PunchRotation(Transform& transform, Vector3 offset, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);

    // Completes every tween filed under target (in start order), running their start and
    // completion callbacks only when withCallbacks is set. Returns how many it completed.
    static int Complete(const Object& target, bool withCallbacks = false);
    // Kills every tween filed under target, without completions.
    static int Kill(const Object& target);
    // Every active tween jumps to its end and runs its completion, in start order. Tweens that
    // completions start keep running: follow with KillAll to discard everything.
    static int CompleteAll();
    static int KillAll();
    // Reserves room so that up to `tweens` active tweens allocate nothing. Sequences are not
    // part of this library; their number is kept only for the caller's bookkeeping.
    static void SetCapacity(int tweens, int sequences);

private:
    template <class V, class Getter, class Setter>
    static TweenDefinition Bind(Object& target, Getter&& getter, Setter&& setter);
    static TweenHandle Start(TweenDefinition definition);
};

template <class F>
TweenHandle Tween::Value(float from, float to, float duration, F&& onUpdate) {
    TweenDefinition definition;
    definition.kind = TweenValueKind::Float;
    definition.from = TweenValueTraits<float>::Pack(from);
    definition.hasFrom = true;
    definition.to = TweenValueTraits<float>::Pack(to);
    definition.duration = duration;
    definition.set = [report = std::decay_t<F>(std::forward<F>(onUpdate))](
                         const Vector4& value) mutable { report(value.x); };
    return Start(std::move(definition));
}

template <class V, class Getter, class Setter>
TweenDefinition Tween::Bind(Object& target, Getter&& getter, Setter&& setter) {
    using Traits = TweenValueTraits<V>;
    TweenDefinition definition;
    definition.kind = Traits::kKind;
    definition.target = target.id();
    definition.bound = target.id();
    definition.get = [read = std::decay_t<Getter>(std::forward<Getter>(getter))]() mutable {
        return Traits::Pack(static_cast<V>(read()));
    };
    definition.set = [write = std::decay_t<Setter>(std::forward<Setter>(setter))](
                         const Vector4& value) mutable { write(Traits::Unpack(value)); };
    return definition;
}

template <class V, class Getter, class Setter>
TweenHandle Tween::To(Object& target, Getter&& getter, Setter&& setter, const V& endValue,
                      float duration) {
    TweenDefinition definition =
        Bind<V>(target, std::forward<Getter>(getter), std::forward<Setter>(setter));
    definition.to = TweenValueTraits<V>::Pack(endValue);
    definition.duration = duration;
    return Start(std::move(definition));
}

template <class Getter, class Setter>
TweenHandle Tween::Punch(Object& target, Getter&& getter, Setter&& setter, Vector3 offset,
                         float duration, int vibrato, float elasticity) {
    TweenDefinition definition =
        Bind<Vector3>(target, std::forward<Getter>(getter), std::forward<Setter>(setter));
    definition.kind = TweenValueKind::Punch;
    definition.to = TweenValueTraits<Vector3>::Pack(offset);
    definition.duration = duration;
    definition.vibrato = vibrato;
    definition.elasticity = elasticity;
    return Start(std::move(definition));
}

}  // namespace sky
