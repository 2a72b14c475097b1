/*
 * Turns taps and drags into pointer events, which are applied to the world and then handed to the
 * listener. The held flag, the due-tap flag and the last position carry the gesture from one frame
 * to the next. Callers must run FinishTap first each frame, since it releases the press that Tap
 * made.
 */
#include "app/autopilot_finger.h"

#include "platform/input/pointer.h"

namespace sky::app {
namespace {

// A drag turns back to the middle before it comes this close to an edge (pixels).
constexpr float kEdgeMargin = 60.0f;

}  // namespace

void AutopilotFinger::Send(long frame, World& world, InputEvent::Kind kind, float x, float y) {
    InputEvent event;
    event.frame = frame;
    event.kind = kind;
    event.x = x;
    event.y = y;
    // Pointer events always apply; there is nothing to report.
    (void)ApplyEvent(event, world);
    if (listener_) {
        listener_(event);
    }
}

bool AutopilotFinger::FinishTap(long frame, World& world) {
    if (!tapDue_) {
        return false;
    }
    tapDue_ = false;
    Lift(frame, world);
    return true;
}

bool AutopilotFinger::Tap(long frame, World& world, const Vector2& screenPoint) {
    if (held_) {
        Lift(frame, world);
        return false;
    }
    // Flips y from up to down: at height 1080, a point at y 100 is pressed at 980.
    at_ = Vector2(screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y);
    Send(frame, world, InputEvent::Kind::PointerDown, at_.x, at_.y);
    held_ = true;
    tapDue_ = true;
    return true;
}

void AutopilotFinger::Drag(long frame, World& world, const Vector2& pixels) {
    const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (!held_) {
        at_ = size * 0.5f;
        Send(frame, world, InputEvent::Kind::PointerDown, at_.x, at_.y);
        held_ = true;
        return;
    }
    const Vector2 next(at_.x + pixels.x, at_.y - pixels.y);
    if (next.x < kEdgeMargin || next.y < kEdgeMargin || next.x > size.x - kEdgeMargin ||
        next.y > size.y - kEdgeMargin) {
        // This frame's movement is dropped and the finger comes up; the next Drag call presses at
        // the middle again.
        Lift(frame, world);
        return;
    }
    if (next != at_) {
        at_ = next;
        Send(frame, world, InputEvent::Kind::PointerMove, at_.x, at_.y);
    }
}

void AutopilotFinger::Lift(long frame, World& world) {
    if (!held_) {
        return;
    }
    Send(frame, world, InputEvent::Kind::PointerUp, 0.0f, 0.0f);
    held_ = false;
}

void AutopilotFinger::End(long frame, World& world) {
    // Sent without the held check, so the listener gets a closing release even when the finger is
    // already up.
    Send(frame, world, InputEvent::Kind::PointerUp, 0.0f, 0.0f);
    held_ = false;
    tapDue_ = false;
}

}  // namespace sky::app
