#pragma once
// WindowLoop: the real-time frame loop of a windowed run, over whatever window backend the
// build has. Before the first scene it asks for the game's frame policy, whichever scene that
// is; every frame it then takes the backend's events (the pointer, the pause key, the window
// losing the focus or being minimised, closing), applies the input script, steps the world
// with the last frame's real time (or the fixed frame time of --fixed-dt), adds the checksum, and
// has the backend show the frame and pace it as Application's frame policy stands.
#include <optional>
#include <vector>

#include "app/level_watch.h"
#include "app/options.h"
#include "app/run_setup.h"
#include "platform/backend/window_backend.h"

namespace sky {
class World;
}

namespace sky::app {

class WindowLoop {
public:
    // All four must outlive the loop.
    WindowLoop(const Options& options, WindowBackend& backend, RunInput& input, World& world);

    // Asks for the frame policy, loads the first scene and attaches the world to the backend;
    // with --watch, starts watching the level's files. Throws DataError for a scene that does
    // not exist or cannot be used.
    void Start();
    // Runs one frame; false once the run is over: the window closed (that frame is not
    // stepped), or --frames or --seconds reached.
    bool Frame();

    long frame() const { return frame_; }

private:
    void Handle(const WindowEvent& event);
    void Record(InputEvent::Kind kind, float x, float y);

    const Options& options_;
    WindowBackend& backend_;
    RunInput& input_;
    World& world_;
    std::optional<LevelWatch> watch_;
    std::vector<WindowEvent> events_;  // storage kept between frames
    long frame_ = 0;
    float frameSeconds_ = 0.0f;
};

}  // namespace sky::app
