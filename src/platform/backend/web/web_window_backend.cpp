// The browser backend: the page's canvas through SDL's Emscripten port with a WebGL 2 (OpenGL
// ES 3.0) context, the mouse and the touch screen as the finger (SDL turns touches into the
// same pointer events), Esc or P as the pause key, the tab being hidden as a pause, haptics
// through the Vibration API, and the browser's animation frames paced to the game's rate.
//
// Pointer positions are the canvas's device pixels, as the drawable's size is: a phone 1080
// pixels wide steers with the same pixel distances as the game's 1080 x 1920 reference screen.
#include <SDL.h>
#include <emscripten.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_pointer_event.h"
#include "platform/backend/web/animation_frame_pacer.h"
#include "platform/backend/web/vibration_haptic_backend.h"
#include "platform/backend/window_backend.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/render/gl.h"
#include "platform/render/render_error.h"
#include "platform/render/render_sources.h"
#include "platform/render/renderer.h"

namespace sky {
namespace {

// clang-format off
EM_JS(void, WaitForAnimationFrame, (), {
    Asyncify.handleSleep(function(wakeUp) {
        requestAnimationFrame(function() { wakeUp(); });
    });
});
// clang-format on

void AskForWebGl2() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI's masks
}

// The canvas and its WebGL 2 context. The page's style sizes the canvas; SDL follows it.
class Canvas {
public:
    Canvas() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw RenderError(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        AskForWebGl2();
        window_ =
            SDL_CreateWindow("Skyhook", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (window_ != nullptr) {
            context_ = SDL_GL_CreateContext(window_);
        }
        if (context_ == nullptr) {
            const std::string reason = SDL_GetError();
            if (window_ != nullptr) {
                SDL_DestroyWindow(window_);
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw RenderError("this browser offers no WebGL 2: " + reason);
        }
        SDL_GL_MakeCurrent(window_, context_);
    }
    ~Canvas() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void PixelSize(int& width, int& height) const {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    // Device pixels per CSS pixel along x and y.
    void PixelsPerPoint(float& x, float& y) const {
        int points[2] = {1, 1};
        int pixels[2] = {1, 1};
        SDL_GetWindowSize(window_, &points[0], &points[1]);
        PixelSize(pixels[0], pixels[1]);
        x = points[0] > 0 ? static_cast<float>(pixels[0]) / static_cast<float>(points[0]) : 1.0f;
        y = points[1] > 0 ? static_cast<float>(pixels[1]) / static_cast<float>(points[1]) : 1.0f;
    }
    void Swap() { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

class WebWindowBackend final : public WindowBackend {
public:
    WebWindowBackend() { Haptics::SetBackend(std::make_unique<VibrationHapticBackend>()); }
    ~WebWindowBackend() override { Haptics::Reset(); }

    void PixelSize(int& width, int& height) const override { canvas_.PixelSize(width, height); }

    void Attach(World& world) override {
        sources_.Connect(renderer_, world);
        lastPresentMs_ = emscripten_get_now();
    }

    void PollEvents(std::vector<WindowEvent>& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Translate(event, events);
        }
    }

    // The browser shows the frame when the animation frame returns; the pacing is RunFrames'.
    float Present(World& world, const FramePolicy& policy) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.Render(world, Screen::width(), Screen::height());
        canvas_.Swap();
        targetFrameRate_ = policy.targetFrameRate;
        const double now = emscripten_get_now();
        const auto seconds = static_cast<float>((now - lastPresentMs_) / 1000.0);
        lastPresentMs_ = now;
        return seconds;
    }

    // Each frame waits for the browser's next animation frame (the page goes on meanwhile),
    // and the pacer picks those that run. The wait suspends the whole call stack and resumes it
    // (Asyncify), so the run ends as on the desktop: its objects are destroyed in order and its
    // exit code returned. (The browser's own main loop, which returns by throwing, would leave
    // the callers' objects on a stack that C++ exception handling then hands back for reuse.)
    void RunFrames(const std::function<bool()>& frame) override {
        do {
            do {
                WaitForAnimationFrame();
            } while (!pacer_.Due(emscripten_get_now(), targetFrameRate_));
        } while (frame());
    }

private:
    void Translate(const SDL_Event& event, std::vector<WindowEvent>& events) const {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    events.push_back({WindowEvent::Kind::Resized});
                } else if (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                           event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    events.push_back({WindowEvent::Kind::Minimized});
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    events.push_back({WindowEvent::Kind::FocusLost});
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_p)) {
                    events.push_back({WindowEvent::Kind::PauseKey});
                }
                break;
            default:
                AppendPointerEvent(event, PixelsPerPoint(), events);
                break;
        }
    }

    // SDL reports the mouse (and the touches it turns into mouse events) in CSS pixels.
    Vector2 PixelsPerPoint() const {
        Vector2 scale{1.0f};
        canvas_.PixelsPerPoint(scale.x, scale.y);
        return scale;
    }

    Canvas canvas_;
    Renderer renderer_;
    RenderSources sources_;
    AnimationFramePacer pacer_;
    int targetFrameRate_ = 60;
    double lastPresentMs_ = 0.0;
};

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend() {
    return std::make_unique<WebWindowBackend>();
}

}  // namespace sky
