// The desktop backend: an SDL window with an OpenGL context, the mouse as the finger, Esc or P
// as the pause key, F1 for the inspector, controller rumble for haptics, and a pacer that keeps
// the frame rate when vertical sync does not.
#include <SDL.h>
#include <epoxy/gl.h>

#include <functional>
#include <memory>

#include "platform/backend/sdl/frame_pacer.h"
#include "platform/backend/sdl/sdl_pointer_event.h"
#include "platform/backend/window_backend.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/render/gl_window.h"
#include "platform/render/inspector.h"
#include "platform/render/render_error.h"
#include "platform/render/render_sources.h"
#include "platform/render/renderer.h"
#include "platform/render/rumble_haptic_backend.h"

namespace sky {
namespace {

WindowDef PlayerWindow() {
    WindowDef def;
    def.onDisplay = true;
    return def;
}

class SdlWindowBackend final : public WindowBackend {
public:
    SdlWindowBackend() : window_(PlayerWindow()), inspector_(window_.handle(), window_.context()) {
        auto rumble = std::make_unique<RumbleHapticBackend>();
        rumble_ = rumble.get();
        Haptics::SetBackend(std::move(rumble));
    }
    // The rumble backend closes its controllers while SDL is still up.
    ~SdlWindowBackend() override { Haptics::Reset(); }

    void PixelSize(int& width, int& height) const override { window_.PixelSize(width, height); }

    void Attach(World& world) override {
        sources_.Connect(renderer_, world);
        pacer_.BeginFrame();
    }

    void PollEvents(std::vector<WindowEvent>& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!inspector_.HandleEvent(event)) {
                Translate(event, events);
            }
        }
    }

    float Present(World& world, const FramePolicy& policy) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.Render(world, Screen::width(), Screen::height());
        inspector_.Draw(world, frameSeconds_);
        // With vertical sync on, it paces the loop and the target rate is not used.
        const bool vSync = policy.vSyncCount > 0;
        window_.SetSwapInterval(vSync ? 1 : 0);
        window_.Swap();
        pacer_.EndFrame(vSync ? 0 : policy.targetFrameRate);
        frameSeconds_ = pacer_.BeginFrame();
        return frameSeconds_;
    }

    void RunFrames(const std::function<bool()>& frame) override {
        while (frame()) {
        }
    }

private:
    void Translate(const SDL_Event& event, std::vector<WindowEvent>& events) {
        switch (event.type) {
            case SDL_QUIT:
                events.push_back({WindowEvent::Kind::Quit});
                break;
            case SDL_WINDOWEVENT:
                WindowChange(event.window, events);
                break;
            case SDL_KEYDOWN:
                Key(event.key, events);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                rumble_->HandleEvent(event);
                break;
            default:
                AppendPointerEvent(event, window_.PixelsPerPoint(), events);
                break;
        }
    }

    static void WindowChange(const SDL_WindowEvent& window, std::vector<WindowEvent>& events) {
        switch (window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                events.push_back({WindowEvent::Kind::Resized});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.push_back({WindowEvent::Kind::FocusLost});
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                events.push_back({WindowEvent::Kind::Minimized});
                break;
            default:
                break;
        }
    }

    void Key(const SDL_KeyboardEvent& key, std::vector<WindowEvent>& events) {
        if (key.repeat != 0) {
            return;
        }
        if (key.keysym.sym == SDLK_F1) {
            inspector_.Toggle();
        } else if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_p) {
            events.push_back({WindowEvent::Kind::PauseKey});
        }
    }

    // SDL reports the mouse in points; the events carry pixels.
    GlWindow window_;
    Renderer renderer_;
    Inspector inspector_;
    RenderSources sources_;
    RumbleHapticBackend* rumble_ = nullptr;  // owned by Haptics
    FramePacer pacer_;
    float frameSeconds_ = 0.0f;
};

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend() {
    // SDL would fall back to an invisible offscreen window; a player needs to be told instead.
    if (!HasDisplayOrChosenDriver()) {
        throw RenderError("cannot open a window: there is no display (DISPLAY is not set)");
    }
    return std::make_unique<SdlWindowBackend>();
}

}  // namespace sky
