#include "app/window_run.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/app.h"
#include "app/frame_pacer.h"
#include "app/pause_request.h"
#include "app/render_sources.h"
#include "app/run_setup.h"
#include "app/scenes.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/render/gl_window.h"
#include "platform/render/inspector.h"
#include "platform/render/render_error.h"
#include "platform/render/renderer.h"
#include "platform/render/rumble_haptic_backend.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

struct WindowRun {
    GlWindow& window;
    Inspector& inspector;
    RumbleHapticBackend* rumble;
    RunInput& input;
    World& world;
    long frame = 0;
    bool quit = false;

    void RecordPointer(InputEvent::Kind kind, float x, float y) {
        if (input.recording) {
            InputEvent event;
            event.frame = frame;
            event.kind = kind;
            event.x = x;
            event.y = y;
            input.recorder.Write(event);
        }
    }

    void UpdateScreenSize() { window.PixelSize(Screen::width(), Screen::height()); }

    // SDL reports the mouse in points; the pointer works in pixels.
    void PointerEvent(const SDL_Event& event) {
        const Vector2 scale = window.PixelsPerPoint();
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            const float x = static_cast<float>(event.button.x) * scale.x;
            const float y = static_cast<float>(event.button.y) * scale.y;
            Pointer::Press(x, y);
            RecordPointer(InputEvent::Kind::PointerDown, x, y);
        } else if (event.type == SDL_MOUSEMOTION) {
            const float x = static_cast<float>(event.motion.x) * scale.x;
            const float y = static_cast<float>(event.motion.y) * scale.y;
            Pointer::Move(x, y);
            if (Pointer::GetButton()) {
                RecordPointer(InputEvent::Kind::PointerMove, x, y);
            }
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            Pointer::Release();
            RecordPointer(InputEvent::Kind::PointerUp, 0.0f, 0.0f);
        }
    }

    void Key(const SDL_KeyboardEvent& key) {
        if (key.repeat != 0) {
            return;
        }
        if (key.keysym.sym == SDLK_F1) {
            inspector.Toggle();
        } else if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_p) {
            RequestPause(world);
        }
    }

    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (inspector.HandleEvent(event)) {
                continue;
            }
            switch (event.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        UpdateScreenSize();
                    }
                    break;
                case SDL_KEYDOWN:
                    Key(event.key);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                case SDL_CONTROLLERDEVICEREMOVED:
                    rumble->HandleEvent(event);
                    break;
                default:
                    PointerEvent(event);
                    break;
            }
        }
    }
};

}  // namespace

int RunWindowed(const Options& options) {
    RunInput input;
    if (const std::string error = PrepareInput(options, input); !error.empty()) {
        return Stop(error, kExitBadCommandLine);
    }
    // SDL would fall back to an invisible offscreen window; a player needs to be told instead.
    if (!HasDisplayOrChosenDriver()) {
        throw RenderError("cannot open a window: there is no display (DISPLAY is not set)");
    }
    GlWindow window(WindowDef{});
    Renderer renderer;
    Inspector inspector(window.handle(), window.context());
    auto rumble = std::make_unique<RumbleHapticBackend>();
    RumbleHapticBackend* rumbleBackend = rumble.get();
    Haptics::SetBackend(std::move(rumble));

    {
        World world;
        WindowRun run{window, inspector, rumbleBackend, input, world};
        run.UpdateScreenSize();
        RenderSources sources;
        sources.Connect(renderer, world);
        world.LoadScene(RegisterScenes(world, options.scene, options.skipLogo));
        FramePacer pacer;
        pacer.BeginFrame();
        float frameSeconds = 0.0f;
        for (; !options.frames || run.frame < *options.frames; ++run.frame) {
            Pointer::BeginFrame();
            run.PollEvents();
            if (run.quit) {
                break;
            }
            if (input.script) {
                input.script->Apply(run.frame, world);
            }
            world.Step(frameSeconds);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            renderer.Render(world, Screen::width(), Screen::height());
            inspector.Draw(world, frameSeconds);
            // With vertical sync on, it paces the loop and the target rate is not used.
            const int vSync = Application::vSyncCount();
            window.SetSwapInterval(vSync > 0 ? 1 : 0);
            window.Swap();
            pacer.EndFrame(vSync > 0 ? 0 : Application::targetFrameRate());
            frameSeconds = pacer.BeginFrame();
            if (options.seconds && Time::realtimeSinceStartup() >= *options.seconds) {
                break;
            }
        }
    }
    // The rumble backend closes its controllers while SDL is still up.
    Haptics::Reset();
    return FinishInput(input);
}

}  // namespace sky::app
