#pragma once
// The finger from SDL's mouse events (touches arrive as mouse events too), in the window's
// pixels: SDL reports points, which scale says how many pixels make. Shared by the desktop and
// the browser backends, so both read the finger alike.
#include <SDL.h>

#include <vector>

#include "platform/backend/window_backend.h"
#include "platform/core/types.h"

namespace sky {

// Adds the pointer event that event is, if it is one (the left button down or up, a move).
void AppendPointerEvent(const SDL_Event& event, Vector2 scale, std::vector<WindowEvent>& events);

}  // namespace sky
