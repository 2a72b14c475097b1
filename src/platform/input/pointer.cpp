/*
 * Merges mouse and touch input into one shared pointer state. Press and Release set the one-frame
 * edges, which BeginFrame clears while leaving held and position alone. While a finger holds the
 * pointer, mouse moves and releases are ignored.
 */
#include "platform/input/pointer.h"

namespace sky {
namespace {

Vector2 ToScreen(float x, float y) {
    // Flips y: on a screen 960 high, window y 0 becomes 960.
    return Vector2(x, static_cast<float>(Screen::height()) - y);
}

}  // namespace

Pointer::PointerState& Pointer::State() {
    static PointerState state;
    return state;
}

void Pointer::Press(float x, float y) {
    PointerState& state = State();
    if (state.held) {
        return;
    }
    state.position = ToScreen(x, y);
    state.down = true;
    state.held = true;
    state.touching = false;
}

void Pointer::Move(float x, float y) {
    if (!State().touching) {
        State().position = ToScreen(x, y);
    }
}

void Pointer::Release() {
    PointerState& state = State();
    if (state.held && !state.touching) {
        state.held = false;
        state.up = true;
    }
}

void Pointer::TouchDown(long finger, float x, float y) {
    PointerState& state = State();
    // Without this check a second finger would take over a pointer that is already held, since
    // Press would return early but the lines after it would still run.
    if (state.held) {
        return;
    }
    Press(x, y);
    // Must follow Press, which clears touching.
    state.touching = true;
    state.finger = finger;
}

void Pointer::TouchMove(long finger, float x, float y) {
    PointerState& state = State();
    if (state.touching && state.finger == finger) {
        state.position = ToScreen(x, y);
    }
}

void Pointer::TouchUp(long finger) {
    PointerState& state = State();
    if (state.touching && state.finger == finger) {
        // Cleared first, because Release ignores a pointer held by touch.
        state.touching = false;
        Release();
    }
}

void Pointer::BeginFrame() {
    PointerState& state = State();
    state.down = false;
    state.up = false;
}

void Pointer::Reset() {
    State() = PointerState{};
}

int& Screen::width() {
    static int width = 540;
    return width;
}

int& Screen::height() {
    static int height = 960;
    return height;
}

}  // namespace sky
