/*
 * Plays one authored animation by capturing the animated property once, then starting a library
 * tween toward the authored end. Play leads to Restart, which kills the old tween, captures or
 * rewinds the property, and launches a new tween with the authored settings. ReadValue, WriteValue
 * and Launch each switch on animationType and must agree on which property a kind means. They
 * share start_, whose packed form depends on that kind, so animationType has to stay the same
 * after the first capture.
 */
#include "platform/tween/tween_animation.h"

#include "platform/core/errors.h"
#include "platform/core/vector_math.h"
#include "platform/data/inspector_event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace sky {
namespace {

// Finds a component that a kind depends on, or throws an error that names the object's path, so
// the level entry at fault can be located.
template <class T>
T& Required(const GameObject& object, const char* what) {
    T* found = object.GetComponent<T>();
    if (found == nullptr) {
        throw MissingReferenceError("TweenAnimation of " + object.Path() + " animates " + what +
                                    " and needs one on its object");
    }
    return *found;
}

Vector4 Pack(const Vector3& value) {
    return TweenValueTraits<Vector3>::Pack(value);
}
Vector4 Pack(const Quaternion& value) {
    return TweenValueTraits<Quaternion>::Pack(value);
}
Quaternion AsRotation(const Vector4& packed) {
    return TweenValueTraits<Quaternion>::Unpack(packed);
}

}  // namespace

void TweenAnimation::Start() {
    // Any earlier operation sets takenOver_, even Kill or Complete, so an animation killed before
    // its first frame is not started here.
    if (autoPlay && !takenOver_) {
        Play();
    }
}

void TweenAnimation::OnDestroy() {
    // The tween is filed under what it animates, such as the transform, and not under this
    // component. Destroying the component alone would therefore leave it running without this
    // call.
    tween_.Kill();
}

void TweenAnimation::Play() {
    takenOver_ = true;
    // A tween still in its delay counts as playing, so a second Play does not begin the delay
    // again.
    if (!IsPlaying()) {
        Restart();
    }
}

void TweenAnimation::Restart() {
    takenOver_ = true;
    // The old tween goes first, so that it cannot keep writing the property beside the new one. On
    // a handle that never held a tween this does nothing.
    tween_.Kill();
    if (!captured_) {
        start_ = ReadValue();
        // Set only after ReadValue has returned: if a required component is missing and it throws,
        // the next Restart tries the capture again.
        captured_ = true;
    } else {
        // The new tween reads its own start from the property when its delay ends, so the property
        // has to be put back first. Otherwise a restart in mid-flight would set off from wherever
        // the object was.
        WriteValue(start_);
    }
    // The settings are chained at once, before the tween's first frame, as they must be to take
    // effect. The completion holds a Ref and checks it, instead of relying on this component still
    // existing.
    tween_ = Launch()
                 .SetDelay(delay)
                 .SetEase(easeType)
                 .SetLoops(loops, loopType)
                 .SetUpdate(updateOn)
                 .OnComplete([self = Ref<TweenAnimation>(this)] {
                     if (TweenAnimation* animation = self.Get()) {
                         animation->onComplete.Invoke();
                     }
                 });
}

void TweenAnimation::Kill() {
    takenOver_ = true;
    tween_.Kill();
}

void TweenAnimation::Complete() {
    takenOver_ = true;
    tween_.Complete();
}

Vector4 TweenAnimation::ReadValue() const {
    const Transform& t = transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            return Pack(t.position());
        case TweenAnimationType::LocalMove:
        case TweenAnimationType::PunchPosition:
            return Pack(t.localPosition());
        case TweenAnimationType::Rotate:
            return Pack(t.rotation());
        case TweenAnimationType::LocalRotate:
        case TweenAnimationType::PunchRotation:
            return Pack(t.localRotation());
        case TweenAnimationType::Scale:
        case TweenAnimationType::PunchScale:
            return Pack(t.localScale());
        case TweenAnimationType::AnchorPosition:
            // The anchored position has two components, so z is filled with 0 and dropped again
            // when WriteValue converts back.
            return Pack(Vector3(
                Required<RectTransform>(gameObject(), "an anchored position").anchoredPosition,
                0.0f));
        case TweenAnimationType::Fade:
            return Vector4(Required<Graphic>(gameObject(), "a graphic's alpha").color().a);
    }
    // Reached only when animationType holds a value that matches no enumerator above.
    throw OutOfRangeError("animationType");
}

void TweenAnimation::WriteValue(const Vector4& value) {
    Transform& t = transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            t.SetPosition(Vector3(value));
            return;
        case TweenAnimationType::LocalMove:
        case TweenAnimationType::PunchPosition:
            t.SetLocalPosition(Vector3(value));
            return;
        case TweenAnimationType::Rotate:
            t.SetRotation(AsRotation(value));
            return;
        case TweenAnimationType::LocalRotate:
        case TweenAnimationType::PunchRotation:
            t.SetLocalRotation(AsRotation(value));
            return;
        case TweenAnimationType::Scale:
        case TweenAnimationType::PunchScale:
            t.SetLocalScale(Vector3(value));
            return;
        case TweenAnimationType::AnchorPosition:
            Required<RectTransform>(gameObject(), "an anchored position").anchoredPosition =
                Vector2(value);
            return;
        case TweenAnimationType::Fade: {
            Graphic& graphic = Required<Graphic>(gameObject(), "a graphic's alpha");
            // The whole colour is read and written back with a new alpha, which keeps red, green
            // and blue as they are now, not as they were at the capture.
            Color color = graphic.color();
            color.a = value.x;
            graphic.SetColor(color);
            return;
        }
    }
    throw OutOfRangeError("animationType");
}

TweenHandle TweenAnimation::Launch() {
    Transform& t = transform();
    const Vector3 from(start_);
    // Relative ends count from the captured start, not the current value, so restarts do not add
    // up: start 2 with endValue 3 ends at 5 on every play, never at 8.
    const Vector3 to = isRelative ? from + endValue : endValue;
    const Quaternion turn = mathf::Euler(endValue);
    // The order of the factors matters, as quaternion products do not commute. For kinds that are
    // not rotations this result is computed but not used.
    const Quaternion rotation = isRelative ? AsRotation(start_) * turn : turn;
    switch (animationType) {
        case TweenAnimationType::Move:
            return Tween::Move(t, to, duration);
        case TweenAnimationType::LocalMove:
            return Tween::LocalMove(t, to, duration);
        case TweenAnimationType::Rotate:
            return Tween::Rotate(t, rotation, duration);
        case TweenAnimationType::LocalRotate:
            return Tween::LocalRotate(t, rotation, duration);
        case TweenAnimationType::Scale:
            return Tween::Scale(t, to, duration);
        case TweenAnimationType::PunchPosition:
            // Punches take endValue as the offset itself, so isRelative has no effect on them.
            return Tween::PunchPosition(t, endValue, duration, vibrato, elasticity);
        case TweenAnimationType::PunchRotation:
            return Tween::PunchRotation(t, endValue, duration, vibrato, elasticity);
        case TweenAnimationType::PunchScale:
            return Tween::PunchScale(t, endValue, duration, vibrato, elasticity);
        case TweenAnimationType::AnchorPosition: {
            // Filed under the RectTransform, so the captured pointer is not used after the rect is
            // destroyed.
            RectTransform* rect = &Required<RectTransform>(gameObject(), "an anchored position");
            return Tween::To<Vector3>(
                *rect, [rect] { return Vector3(rect->anchoredPosition, 0.0f); },
                [rect](Vector3 v) { rect->anchoredPosition = Vector2(v); }, to, duration);
        }
        case TweenAnimationType::Fade:
            // The captured alpha sits in x: a start of 0.25 with a relative endAlpha of 0.5 fades
            // to 0.75.
            return TweenAlpha(Required<Graphic>(gameObject(), "a graphic's alpha"),
                              isRelative ? start_.x + endAlpha : endAlpha, duration);
    }
    throw OutOfRangeError("animationType");
}

}  // namespace sky
