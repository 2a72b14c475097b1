/*
 * Assembles a windowed run: prepares the input, opens the backend, lets it call the loop's Frame,
 * then turns the outcome into an exit code.
 */
#include "app/window_run.h"

#include <memory>

#include "app/app.h"
#include "app/audio_output.h"
#include "app/run_setup.h"
#include "app/window_loop.h"
#include "platform/backend/window_backend.h"
#include "platform/scene/world.h"

namespace sky::app {

int RunWindowed(const Options& options) {
    // Declared first so that it outlives the loop, which refers to it.
    RunInput input;
    if (const std::string error = PrepareInput(options, input); !error.empty()) {
        return Stop(error, kExitBadCommandLine);
    }
    const std::unique_ptr<WindowBackend> backend = CreateWindowBackend();
    const AudioOutput audio(true);
    {
        // The world goes before the backend that draws it.
        World world;
        WindowLoop loop(options, *backend, input, world);
        loop.Start();
        backend->RunFrames([&loop] { return loop.Frame(); });
    }
    // The recording is closed only after the world is gone.
    return FinishInput(input);
}

}  // namespace sky::app
