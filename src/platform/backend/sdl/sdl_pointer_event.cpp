/*
 * Turns left-button and motion events into pointer events, multiplying SDL's coordinates by scale,
 * and ignores everything else, so callers can pass it any event.
 */
#include "platform/backend/sdl/sdl_pointer_event.h"

namespace sky {

void AppendPointerEvent(const SDL_Event& event, Vector2 scale, std::vector<WindowEvent>& events) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        events.push_back({WindowEvent::Kind::PointerDown,
                          static_cast<float>(event.button.x) * scale.x,
                          static_cast<float>(event.button.y) * scale.y});
    } else if (event.type == SDL_MOUSEMOTION) {
        events.push_back({WindowEvent::Kind::PointerMove,
                          static_cast<float>(event.motion.x) * scale.x,
                          static_cast<float>(event.motion.y) * scale.y});
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        // x and y keep their default 0 here: the release position is not passed on.
        events.push_back({WindowEvent::Kind::PointerUp});
    }
}

}  // namespace sky
