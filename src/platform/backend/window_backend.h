#pragma once
// WindowBackend: what a windowed run needs of the platform under it, in the engine's own terms:
// a window that shows the world's frames, the player's input as plain events, and a clock that
// paces the frames. The desktop backend (platform/backend/sdl) works over SDL and OpenGL; the
// frame loop sees only this, so another platform is another folder beside it, chosen when the
// program is built.
#include <functional>
#include <memory>
#include <vector>

namespace sky {

class World;

struct WindowEvent {
    enum class Kind {
        Quit,         // the window was closed
        PointerDown,  // the finger (the left mouse button) went down at x, y
        PointerMove,  // the pointer moved to x, y, held or not
        PointerUp,    // the finger was lifted
        PauseKey,     // Esc or P
        FocusLost,    // the window no longer has the input focus
        Minimized,    // the window was minimised or hidden
        Resized,      // the drawable's size changed (PixelSize has the new one)
    };
    Kind kind = Kind::Quit;
    float x = 0.0f;  // window pixels, x right
    float y = 0.0f;  // window pixels, y down
};

// How frames are paced: vertical sync when vSyncCount > 0, else the target rate (0 or less:
// as fast as the platform goes).
struct FramePolicy {
    int targetFrameRate = -1;
    int vSyncCount = 1;

    friend bool operator==(const FramePolicy&, const FramePolicy&) = default;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // The size of what the window draws into, in pixels.
    virtual void PixelSize(int& width, int& height) const = 0;
    // Connects what the world's UI and particles draw to the window and starts the frame clock:
    // once, after the first scene is loaded and just before the first frame.
    virtual void Attach(World& world) = 0;
    // Appends the events that arrived since the last call, in order; what the backend handles
    // itself (its inspector, controllers coming and going) is left out.
    virtual void PollEvents(std::vector<WindowEvent>& events) = 0;
    // Draws the world's frame, shows it, and waits until the next frame is due as the policy
    // asks. Returns the real seconds since the previous call: the time of the frame to come.
    virtual float Present(World& world, const FramePolicy& policy) = 0;
    // Calls frame once a frame until it returns false, then returns. A browser backend waits for
    // each of the browser's animation frames in between with the call stack suspended, so the
    // page goes on meanwhile and the run ends as the desktop's does.
    virtual void RunFrames(const std::function<bool()>& frame) = 0;
};

// The backend of this build: a window on the player's display. Throws RenderError when no
// window can be opened.
std::unique_ptr<WindowBackend> CreateWindowBackend();

}  // namespace sky
