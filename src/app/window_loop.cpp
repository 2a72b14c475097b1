/*
 * Drives a windowed run one frame at a time. Start sets up the policy, the screen size and the
 * first scene; each Frame then handles window events, applies script and autopilot, steps the
 * world and presents it. Pointer events go both to the game and, through Record, to the recording,
 * stamped with the frame about to be stepped.
 */
#include "app/window_loop.h"

#include "app/pause_request.h"
#include "app/scenes.h"
#include "flow/frame_policy.h"
#include "platform/core/time.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"

namespace sky::app {

WindowLoop::WindowLoop(const Options& options, WindowBackend& backend, RunInput& input,
                       World& world)
    : options_(options), backend_(backend), input_(input), world_(world) {}

void WindowLoop::Start() {
    RequestGameFramePolicy();
    backend_.PixelSize(Screen::width(), Screen::height());
    if (options_.watch) {
        watch_.emplace(world_);
    }
    world_.LoadScene(RegisterScenes(world_, options_.scene, options_.skipLogo));
    backend_.Attach(world_);
}

bool WindowLoop::Frame() {
    // Tested before any work: with --frames 3, frames 0 to 2 run and the fourth call returns
    // false.
    if (options_.frames && frame_ >= *options_.frames) {
        return false;
    }
    if (watch_) {
        watch_->Poll();
    }
    Pointer::BeginFrame();
    events_.clear();
    backend_.PollEvents(events_);
    for (const WindowEvent& event : events_) {
        if (event.kind == WindowEvent::Kind::Quit) {
            // Events ahead of the quit in the list have already been handled and recorded.
            return false;
        }
        Handle(event);
    }
    if (input_.script) {
        input_.script->Apply(frame_, world_);
    }
    if (input_.autopilot) {
        input_.autopilot->Frame(frame_, world_);
    }
    // A fixed frame time (--fixed-dt) makes a replayed input script play as it did headless,
    // whatever the display's pace.
    world_.Step(options_.fixedDt.value_or(frameSeconds_));
    // Must come before frame_ is incremented, as AfterFrame expects the index of the frame just
    // stepped.
    AfterFrame(options_, frame_, world_);
    frameSeconds_ = backend_.Present(
        world_, FramePolicy{Application::targetFrameRate(), Application::vSyncCount()});
    ++frame_;
    // Compared with real time even under --fixed-dt, unlike FrameLimit, which converts seconds to
    // frames.
    return !options_.seconds || Time::realtimeSinceStartup() < *options_.seconds;
}

void WindowLoop::Handle(const WindowEvent& event) {
    // The autopilot's demo has the one finger: the mouse over the window does not take it.
    const bool pointer = event.kind == WindowEvent::Kind::PointerDown ||
                         event.kind == WindowEvent::Kind::PointerMove ||
                         event.kind == WindowEvent::Kind::PointerUp;
    // Returning here also keeps the mouse out of a recording of the autopilot.
    if (pointer && input_.autopilot) {
        return;
    }
    switch (event.kind) {
        case WindowEvent::Kind::PointerDown:
            Pointer::Press(event.x, event.y);
            Record(InputEvent::Kind::PointerDown, event.x, event.y);
            break;
        case WindowEvent::Kind::PointerMove:
            Pointer::Move(event.x, event.y);
            // Moves with the button up still reach the game but are left out of the recording.
            if (Pointer::GetButton()) {
                Record(InputEvent::Kind::PointerMove, event.x, event.y);
            }
            break;
        case WindowEvent::Kind::PointerUp:
            Pointer::Release();
            // A release carries no position, so zeros are recorded.
            Record(InputEvent::Kind::PointerUp, 0.0f, 0.0f);
            break;
        case WindowEvent::Kind::PauseKey:
            // Pause keys and focus changes are not recorded; only pointer events are.
            RequestPause();
            break;
        case WindowEvent::Kind::FocusLost:
        case WindowEvent::Kind::Minimized:
            PauseOnFocusLoss();
            break;
        case WindowEvent::Kind::Resized:
            backend_.PixelSize(Screen::width(), Screen::height());
            break;
        // Frame returns on a quit before calling Handle, so this case only completes the switch.
        case WindowEvent::Kind::Quit:
            break;
    }
}

void WindowLoop::Record(InputEvent::Kind kind, float x, float y) {
    if (input_.recording) {
        InputEvent event;
        event.frame = frame_;
        event.kind = kind;
        event.x = x;
        event.y = y;
        input_.recorder.Write(event);
    }
}

}  // namespace sky::app
