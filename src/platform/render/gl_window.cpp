/*
 * Opens an SDL window with a current OpenGL context and reports its size, density and swap timing.
 * The constructor starts SDL video, refuses an invisible driver if asked to, tries for a context
 * with and then without multisampling, and checks the version it got. A process without a display
 * has to pick the offscreen driver before that, since SDL chooses its driver when video starts.
 */
#include "platform/render/gl_window.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "platform/core/sanitizers.h"
#include "platform/render/render_error.h"

namespace sky {
namespace {

// SDL reads these attributes when it creates the window and context, so they must be set before
// both. Setting them all each time lets a retry with 0 samples replace the earlier multisample
// request.
void AskForContext(int msaaSamples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI's masks
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);
}

// Mesa's software driver keeps a few bytes from its one-time set-up, reachable from its own
// globals. When SDL unloads it, the leak checker sees them as lost; sanitizer builds keep the
// driver loaded for the life of the process, as a normal run effectively does anyway.
void KeepGlDriverLoadedForLeakChecks() {
#if defined(SKYHOOK_ADDRESS_SANITIZER)
    // RTLD_NODELETE keeps the library mapped after SDL closes its own handle, so the returned
    // handle is not needed.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
#endif
}

// SDL's drivers that draw nowhere a player can see.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

bool DriverChosenByUser() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && *chosen != '\0';
}

// "DISPLAY=:93", or both variables when both are set.
std::string DisplaysNamed() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : ", ") + std::string(name) + "=" + value;
        }
    }
    return named;
}

}  // namespace

// A constructor that throws never reaches the destructor, so each failure path releases what was
// made so far.
GlWindow::GlWindow(const WindowDef& def) {
    KeepGlDriverLoadedForLeakChecks();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw RenderError(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    // The driver's name is known only once video has started.
    if (def.onDisplay && IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && !DriverChosenByUser()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("cannot open a window: the display does not answer (" + DisplaysNamed() +
                          ")");
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    // With 4 samples asked for, the tries are 4 and then 0; with 0 asked for, the check at the end
    // of the loop stops after one.
    for (int samples : {def.msaaSamples, 0}) {
        AskForContext(samples);
        window_ = SDL_CreateWindow(def.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   def.width, def.height, flags);
        if (window_ != nullptr) {
            context_ = SDL_GL_CreateContext(window_);
            if (context_ != nullptr) {
                break;
            }
            // The multisample format belongs to the window, so the next try needs a new one.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (samples == 0) {
            break;
        }
    }
    if (context_ == nullptr) {
        // Copied first, because shutting SDL down may change its error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("cannot open an OpenGL 3.3 window: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reads the version from the current context as major * 10 + minor: 32 fails here and is
    // reported as "3.2".
    if (epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("OpenGL 3.3 is needed, the driver offers " +
                          std::to_string(version / 10) + "." + std::to_string(version % 10));
    }
}

GlWindow::~GlWindow() {
    // The reverse of creation: the context goes before its window, and video last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::PixelSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

Vector2 GlWindow::PixelsPerPoint() const {
    int points[2] = {1, 1};
    int pixels[2] = {1, 1};
    SDL_GetWindowSize(window_, &points[0], &points[1]);
    PixelSize(pixels[0], pixels[1]);
    // Avoids a division by zero; otherwise 540 points over 1080 pixels gives 2.
    if (points[0] <= 0 || points[1] <= 0) {
        return Vector2(1.0f);
    }
    return {static_cast<float>(pixels[0]) / static_cast<float>(points[0]),
            static_cast<float>(pixels[1]) / static_cast<float>(points[1])};
}

void GlWindow::SetSwapInterval(int interval) {
    // The stored interval starts at -1, so a first request for 0 or 1 reaches SDL, and repeats
    // cost one comparison.
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool HasDisplayOrChosenDriver() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. A display that is named but dead still gives true;
        // the constructor's onDisplay check handles that case.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

void UseOffscreenVideoWhenNoDisplay() {
    if (!HasDisplayOrChosenDriver()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
}

}  // namespace sky
