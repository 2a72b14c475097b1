#pragma once
// The autopilot's finger: the one pointer a person has, pressed, dragged and lifted in window
// pixels. It taps a point (pressed in one frame, lifted in the next), drags by a number of
// screen pixels a frame, and lifts and presses again near the screen's middle before a drag
// would leave the screen, as a thumb does. Every event goes through the input script's path
// and, when a recorder listens, is written as an input-script line, so that a recording
// replays what the finger did.
#include <functional>

#include "app/input_script.h"
#include "platform/core/types.h"

namespace sky {
class World;
}

namespace sky::app {

class AutopilotFinger {
public:
    using Listener = std::function<void(const InputEvent&)>;

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // At the start of every frame, before anything else: lifts a tap pressed last frame.
    // Returns whether it did (the finger has nothing else to do this frame).
    bool FinishTap(long frame, World& world);
    // Presses over a point given in screen pixels (y up); lifts a held drag first, so the tap
    // itself comes a frame later. Returns whether the press was made this frame.
    bool Tap(long frame, World& world, const Vector2& screenPoint);
    // Drags by a number of screen pixels (y up). A finger that is up is pressed at the middle
    // of the screen first (a press moves nothing); one that would leave the screen is lifted.
    void Drag(long frame, World& world, const Vector2& pixels);
    void Lift(long frame, World& world);
    // Lifts the finger whether held or not: the last event of a session.
    void End(long frame, World& world);

    [[nodiscard]] bool held() const { return held_; }

private:
    void Send(long frame, World& world, InputEvent::Kind kind, float x, float y);

    Listener listener_;
    bool held_ = false;
    bool tapDue_ = false;
    Vector2 at_{0.0f};  // window pixels, y down
};

}  // namespace sky::app
