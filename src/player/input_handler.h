#pragma once
// InputHandler: turns the primary pointer into gestures that any component can read through
// the class-level properties, without holding a reference:
//   swerve: how far the held finger moved since the previous frame, per axis, in screen pixels
//           (y up); a move of at most swerveThreshold on an axis counts as none.
//   swipe:  a stroke released less than swipeTime real seconds after its press, judged per axis:
//           more than swipeThreshold pixels gives -1 or +1 on that axis. Readable from the
//           handler's tick in the release frame until its next tick.
// Readers whose Update runs before the handler's see the previous frame's gesture.
//
// The frame logic runs in the one handler of the scene, every frame tick. A press frame never
// has a swerve; a release zeroes it, so steering stops with the finger. Press listeners hear
// true on every press and false on every release, after the gesture state is updated. Strokes
// are timed in unscaled time: a slow drag is no swipe whatever the game's time scale, and
// swipes still work while the game is paused.
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace sky {

class InputHandler final : public Behaviour {
public:
    // Authored.
    float swerveThreshold = 2.0f;   // pixels per frame, per axis
    float swipeThreshold = 100.0f;  // pixels per stroke, per axis
    float swipeTime = 1.0f;         // seconds
    // Unscaled time of the latest press.
    double _swipeStartTime = 0.0;

    static float SwerveDeltaX() { return _swerveDeltaX; }
    static float SwerveDeltaY() { return _swerveDeltaY; }
    // -1, 0 or +1: the sign of the swerve, 0 only for a delta of exactly 0.
    static float SwerveDirectionX() { return Sign(_swerveDeltaX); }
    static float SwerveDirectionY() { return Sign(_swerveDeltaY); }
    static Vector2 SwipeDirection() { return _swipeDirection; }
    static bool SwipeRight() { return _swipeDirection.x > 0.0f; }
    static bool SwipeLeft() { return _swipeDirection.x < 0.0f; }
    static bool SwipeUp() { return _swipeDirection.y > 0.0f; }
    static bool SwipeDown() { return _swipeDirection.y < 0.0f; }

    // The raw pointer, asked directly.
    static bool IsFingerDown();
    static bool IsFingerHold();
    static bool IsFingerUp();
    // Screen pixels, y up; z is 0.
    static Vector3 FingerPosition();

    // Listeners live beyond scenes: a listener bound to a destroyed component is skipped.
    static void AddPressListener(Callback<bool> listener);
    static bool RemovePressListener(const Callback<bool>& listener);

    // A new handler starts from a clean gesture state, taking a finger already held as the
    // start of a stroke, so a scene does not inherit the last one's swerve or swipe.
    void Awake() override;
    void Update() override;

private:
    static float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }
    static Event<bool>& PressListeners();

    void Press(const Vector2& position);
    void Hold(const Vector2& position);
    void Release(const Vector2& position);

    static inline float _swerveLastXPos = 0.0f;
    static inline float _swerveLastYPos = 0.0f;
    static inline float _swerveDeltaX = 0.0f;
    static inline float _swerveDeltaY = 0.0f;
    static inline float _startSwipeX = 0.0f;
    static inline float _startSwipeY = 0.0f;
    static inline float _deltaSwipeX = 0.0f;
    static inline float _deltaSwipeY = 0.0f;
    static inline Vector2 _swipeDirection{0.0f};
};

}  // namespace sky
