#include "player/input_handler.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/pointer.h"

namespace sky {
namespace {

float SwipeAxis(float stroke, float threshold) {
    if (std::abs(stroke) <= threshold) {
        return 0.0f;
    }
    return stroke >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

bool InputHandler::IsFingerDown() {
    return Pointer::GetButtonDown();
}

bool InputHandler::IsFingerHold() {
    return Pointer::GetButton();
}

bool InputHandler::IsFingerUp() {
    return Pointer::GetButtonUp();
}

Vector3 InputHandler::FingerPosition() {
    return Vector3(Pointer::position(), 0.0f);
}

Event<bool>& InputHandler::PressListeners() {
    static Event<bool> listeners;
    return listeners;
}

void InputHandler::AddPressListener(Callback<bool> listener) {
    PressListeners().Add(std::move(listener));
}

bool InputHandler::RemovePressListener(const Callback<bool>& listener) {
    return PressListeners().Remove(listener);
}

void InputHandler::Awake() {
    const Vector2 position = Pointer::position();
    _swerveLastXPos = _startSwipeX = position.x;
    _swerveLastYPos = _startSwipeY = position.y;
    _swerveDeltaX = _swerveDeltaY = 0.0f;
    _deltaSwipeX = _deltaSwipeY = 0.0f;
    _swipeDirection = Vector2(0.0f);
    _swipeStartTime = Time::unscaledTime();
}

void InputHandler::Update() {
    _swipeDirection = Vector2(0.0f);
    const Vector2 position = Pointer::position();
    const bool down = Pointer::GetButtonDown();
    const bool held = Pointer::GetButton();
    const bool up = Pointer::GetButtonUp();
    // Both edges in one frame: a click between two frames (press, then release; no longer
    // held) or a lift and a new touch (release, then press; held again). Each edge is handled,
    // in the order it happened, so no stroke misses its end and no listener its release. The
    // pointer now stands at the new touch, so a lifted stroke ends where it was last seen.
    if (down && up) {
        if (held) {
            Release(Vector2(_swerveLastXPos, _swerveLastYPos));
            Press(position);
        } else {
            Press(position);
            Release(position);
        }
    } else if (down) {
        Press(position);
    } else if (held) {
        Hold(position);
    } else if (up) {
        Release(position);
    }
}

void InputHandler::Press(const Vector2& position) {
    _startSwipeX = _swerveLastXPos = position.x;
    _startSwipeY = _swerveLastYPos = position.y;
    _swipeStartTime = Time::unscaledTime();
    PressListeners().Invoke(true);
}

void InputHandler::Hold(const Vector2& position) {
    _swerveDeltaX = position.x - _swerveLastXPos;
    _swerveDeltaY = position.y - _swerveLastYPos;
    _swerveLastXPos = position.x;
    _swerveLastYPos = position.y;
    if (std::abs(_swerveDeltaX) <= swerveThreshold) {
        _swerveDeltaX = 0.0f;
    }
    if (std::abs(_swerveDeltaY) <= swerveThreshold) {
        _swerveDeltaY = 0.0f;
    }
}

void InputHandler::Release(const Vector2& position) {
    if (Time::unscaledTime() - _swipeStartTime < static_cast<double>(swipeTime)) {
        _deltaSwipeX = position.x - _startSwipeX;
        _deltaSwipeY = position.y - _startSwipeY;
        _swipeDirection = Vector2(SwipeAxis(_deltaSwipeX, swipeThreshold),
                                  SwipeAxis(_deltaSwipeY, swipeThreshold));
    }
    _swerveDeltaX = _swerveDeltaY = 0.0f;
    _deltaSwipeX = _deltaSwipeY = 0.0f;
    PressListeners().Invoke(false);
}

}  // namespace sky
