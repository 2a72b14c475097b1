#include "platform/input/pointer.h"

namespace sky {
namespace {

Vector2 ToScreen(float x, float y) {
    return Vector2(x, static_cast<float>(Screen::height()) - y);
}

}  // namespace

Pointer::PointerState& Pointer::State() {
    static PointerState state;
    return state;
}

void Pointer::Press(float x, float y) {
    PointerState& state = State();
    state.position = ToScreen(x, y);
    if (!state.held) {
        state.down = true;
        state.held = true;
    }
}

void Pointer::Move(float x, float y) { State().position = ToScreen(x, y); }

void Pointer::Release() {
    PointerState& state = State();
    if (state.held) {
        state.held = false;
        state.up = true;
    }
}

void Pointer::BeginFrame() {
    PointerState& state = State();
    state.down = false;
    state.up = false;
}

void Pointer::Reset() { State() = PointerState{}; }

int& Screen::width() {
    static int width = 540;
    return width;
}

int& Screen::height() {
    static int height = 960;
    return height;
}

}  // namespace sky
