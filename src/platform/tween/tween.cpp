/*
 * Turns each transform shortcut into a getter, a setter and an end value, packs them into a
 * TweenDefinition and hands that to the running TweenSystem, which answers with a handle. Moves,
 * rotations and scales go through To, position and scale punches through Punch, and PunchRotation
 * fills its definition itself. Starting and reserving demand a running system, while completing
 * and killing treat its absence as nothing to do and return 0.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/tween/tween_system.h"

namespace sky {

// The templates in the header and PunchRotation all end here, which keeps TweenSystem out of
// tween.h.
TweenHandle Tween::Start(TweenDefinition definition) {
    return TweenSystem::RunningOrThrow().Start(std::move(definition));
}

TweenHandle Tween::Move(Transform& transform, Vector3 position, float duration) {
    // The closures outlive this call, so they hold a plain pointer to the transform. That works
    // because To files the tween under the transform's id, and the tween stops once that object is
    // destroyed.
    Transform* t = &transform;
    return To<Vector3>(
        transform, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, position,
        duration);
}

TweenHandle Tween::LocalMove(Transform& transform, Vector3 position, float duration) {
    Transform* t = &transform;
    return To<Vector3>(
        transform, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        position, duration);
}

TweenHandle Tween::Rotate(Transform& transform, Quaternion rotation, float duration) {
    Transform* t = &transform;
    return To<Quaternion>(
        transform, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
        rotation, duration);
}

TweenHandle Tween::LocalRotate(Transform& transform, Quaternion rotation, float duration) {
    Transform* t = &transform;
    return To<Quaternion>(
        transform, [t] { return t->localRotation(); },
        [t](Quaternion q) { t->SetLocalRotation(q); }, rotation, duration);
}

TweenHandle Tween::Scale(Transform& transform, float scale, float duration) {
    // The uniform scale is widened to a vector and takes the other overload, so both share one
    // getter and setter.
    return Scale(transform, Vector3(scale), duration);
}

TweenHandle Tween::Scale(Transform& transform, Vector3 scale, float duration) {
    Transform* t = &transform;
    return To<Vector3>(
        transform, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, scale,
        duration);
}

TweenHandle Tween::PunchPosition(Transform& transform, Vector3 offset, float duration, int vibrato,
                                 float elasticity) {
    Transform* t = &transform;
    return Punch(
        transform, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        offset, duration, vibrato, elasticity);
}

TweenHandle Tween::PunchScale(Transform& transform, Vector3 offset, float duration, int vibrato,
                              float elasticity) {
    Transform* t = &transform;
    return Punch(
        transform, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, offset,
        duration, vibrato, elasticity);
}

TweenHandle Tween::PunchRotation(Transform& transform, Vector3 offset, float duration, int vibrato,
                                 float elasticity) {
    // Punch is fixed to Vector3 properties, so the rotation is bound here as a quaternion and the
    // punch settings are added by hand.
    TweenDefinition definition = Bind<Quaternion>(
        transform, [t = &transform] { return t->localRotation(); },
        [t = &transform](Quaternion q) { t->SetLocalRotation(q); });
    // Must follow Bind, which has set the kind of a plain quaternion tween.
    definition.kind = TweenValueKind::PunchRotation;
    // The end value holds Euler degrees with a zero w, not a packed quaternion, although the
    // getter and setter of this tween do exchange quaternions.
    definition.to = Vector4(offset, 0.0f);
    definition.duration = duration;
    definition.vibrato = vibrato;
    definition.elasticity = elasticity;
    return Start(std::move(definition));
}

int Tween::Complete(const Object& target, bool withCallbacks) {
    // Running, unlike RunningOrThrow, may give null, so this can be called when no system runs.
    TweenSystem* system = TweenSystem::Running();
    return system != nullptr ? system->CompleteTarget(target.id(), withCallbacks) : 0;
}

int Tween::Kill(const Object& target) {
    TweenSystem* system = TweenSystem::Running();
    return system != nullptr ? system->KillTarget(target.id()) : 0;
}

int Tween::CompleteAll() {
    TweenSystem* system = TweenSystem::Running();
    return system != nullptr ? system->CompleteAll() : 0;
}

int Tween::KillAll() {
    TweenSystem* system = TweenSystem::Running();
    return system != nullptr ? system->KillAll() : 0;
}

void Tween::SetCapacity(int tweens, int sequences) {
    // Negative counts are raised to 0 before the cast, because -1 cast to std::size_t would become
    // the largest value it can hold.
    TweenSystem::RunningOrThrow().Reserve(static_cast<std::size_t>(std::max(tweens, 0)),
                                          static_cast<std::size_t>(std::max(sequences, 0)));
}

}  // namespace sky
