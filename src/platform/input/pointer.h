#pragma once
// The primary pointer (left mouse button or first touch): pressed this frame, held, released
// this frame, and its position in screen pixels with y up. The window or an input script
// feeds it; BeginFrame clears the edges at the start of every frame.
//
// A press and its release may arrive within one frame (a quick click between two frames):
// both edges are then seen in that frame, and the pointer is no longer held. Of several
// fingers only the first one down counts, until it is lifted; a press while the pointer is
// held, or a release while it is not, changes nothing.
#include "platform/core/types.h"

namespace sky {

class Pointer {
public:
    static bool GetButtonDown() { return State().down; }
    static bool GetButton() { return State().held; }
    static bool GetButtonUp() { return State().up; }
    static Vector2 position() { return State().position; }

    // Feeding, in window pixels (y down, as windows report them).
    static void Press(float x, float y);
    static void Move(float x, float y);
    static void Release();
    // Touches by finger id; the first finger down while nothing is held is the pointer.
    static void TouchDown(long finger, float x, float y);
    static void TouchMove(long finger, float x, float y);
    static void TouchUp(long finger);
    static void BeginFrame();
    static void Reset();

private:
    struct PointerState {
        bool down = false;
        bool held = false;
        bool up = false;
        Vector2 position{0.0f};
        bool touching = false;  // held by a finger rather than the mouse
        long finger = 0;
    };
    static PointerState& State();
};

// The size of the screen (the window, or the virtual screen of a headless run) in pixels.
struct Screen {
    static int& width();
    static int& height();
};

}  // namespace sky
