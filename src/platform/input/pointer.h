#pragma once
// The primary pointer (left mouse button or first touch): pressed this frame, held, released
// this frame, and its position in screen pixels with y up. The window or an input script
// feeds it; BeginFrame clears the edges at the start of every frame.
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
    static void BeginFrame();
    static void Reset();

private:
    struct PointerState {
        bool down = false;
        bool held = false;
        bool up = false;
        Vector2 position{0.0f};
    };
    static PointerState& State();
};

// The size of the screen (the window, or the virtual screen of a headless run) in pixels.
struct Screen {
    static int& width();
    static int& height();
};

}  // namespace sky
