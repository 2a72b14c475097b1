#pragma once
// GlWindow: an SDL window with an OpenGL 3.3 core context, current on this thread. The window
// is high-DPI aware: its size is in points, its drawable (what GL draws into) in pixels.
#include <SDL.h>

#include "platform/core/types.h"

namespace sky {

struct WindowDef {
    const char* title = "Skyhook";
    int width = 540;  // points
    int height = 960;
    bool hidden = false;  // for offscreen rendering
    int msaaSamples = 4;  // asked for, dropped when the driver has none
    // A window the player must see: when the display in DISPLAY or WAYLAND_DISPLAY does not
    // answer, SDL falls back to an invisible driver; this refuses that unless SDL_VIDEODRIVER
    // asks for it.
    bool onDisplay = false;
};

class GlWindow {
public:
    // Throws RenderError when the window or the context cannot be made.
    explicit GlWindow(const WindowDef& def);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // The drawable size in pixels.
    void PixelSize(int& width, int& height) const;
    // Pixels per point along x and y (1 without high DPI).
    Vector2 PixelsPerPoint() const;
    // Vertical blanks per swap (0: none); ignored where the driver cannot.
    void SetSwapInterval(int interval);
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int swapInterval_ = -1;
};

// True when an X or Wayland display exists, or a video driver was asked for in SDL_VIDEODRIVER.
bool HasDisplayOrChosenDriver();

// Chooses SDL's offscreen video driver (OpenGL through EGL, no display needed) when neither an
// X nor a Wayland display exists and no driver was asked for in SDL_VIDEODRIVER. Call before
// the first window.
void UseOffscreenVideoWhenNoDisplay();

}  // namespace sky
