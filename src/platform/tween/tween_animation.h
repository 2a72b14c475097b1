#pragma once
// TweenAnimation: one tween authored in level data and run by the tweening library, so a level
// can animate an object (a chest's idle bob, a decorative wave on the main screen) without code.
//
// - Kinds: a move (world or local), a rotation (world or local, the shortest way), a scale, a
//   punch of the local position, rotation or scale, and for UI objects the rect's anchored
//   position or the alpha of its image (or any Graphic).
// - The start values are captured at the first play: the animated property as it stands then.
//   A relative animation ends at start + endValue (a rotation: start turned by endValue); the
//   punch kinds always count from the start.
// - Play starts it unless it is running; Restart rewinds the object to the captured start and
//   plays again from the beginning, delay included, even in mid-flight; Kill stops it where it
//   is; Complete jumps a running animation to its end. With autoPlay it plays on its first
//   frame, unless one of those operations was called first.
// - Only the running tween is kept, so a restart allocates nothing within the tween library's
//   reserved capacity. A destroyed object stops its tween by itself.
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_settings.h"

namespace sky {

enum class TweenAnimationType {
    Move,            // world position to endValue
    LocalMove,       // local position to endValue
    Rotate,          // world rotation to the Euler degrees endValue
    LocalRotate,     // local rotation to the Euler degrees endValue
    Scale,           // local scale to endValue
    PunchPosition,   // local position pushed by endValue and back
    PunchRotation,   // local rotation pushed by the Euler degrees endValue and back
    PunchScale,      // local scale pushed by endValue and back
    AnchorPosition,  // the RectTransform's anchored position to endValue's x and y
    Fade,            // the Graphic's alpha to endAlpha
};

class TweenAnimation final : public Behaviour {
public:
    // Authored.
    TweenAnimationType animationType = TweenAnimationType::LocalMove;
    Vector3 endValue{0.0f};
    float endAlpha = 0.0f;
    float duration = 1.0f;  // seconds of one loop
    float delay = 0.0f;     // seconds before the first loop, at every play
    Ease easeType = kDefaultEase;
    int loops = 1;  // kInfiniteLoops (-1) plays forever
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool autoPlay = true;
    UpdateOn updateOn = UpdateOn::GameTime;
    int vibrato = 10;         // punch kinds: oscillations over the duration
    float elasticity = 1.0f;  // punch kinds: 0..1, how far each rebound swings past the start

    void Start() override;
    void OnDestroy() override;

    void Play();
    void Restart();
    void Kill();
    void Complete();

    [[nodiscard]] bool IsPlaying() const { return tween_.IsActive(); }
    [[nodiscard]] const TweenHandle& tween() const { return tween_; }

private:
    Vector4 ReadValue() const;
    void WriteValue(const Vector4& value);
    TweenHandle Launch();

    TweenHandle tween_;
    Vector4 start_{0.0f};  // packed as tween_value.h packs the animated property
    bool captured_ = false;
    // An operation ran before the first frame: auto play leaves the animation to it.
    bool takenOver_ = false;
};

}  // namespace sky
