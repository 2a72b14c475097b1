/*
 * Plays the world frame by frame at a constant frame time without a window, and can capture one
 * frame as a PNG. Options, input and the renderer are settled first, so that a bad request stops
 * before the world is built. In each frame the input is applied before the world steps, and audio
 * and capture follow the step. Afterwards the exit code is picked by rank: a failed input write,
 * then a signal, then errors logged during the run.
 */
#include "app/fixed_run.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/audio_output.h"
#include "app/level_watch.h"
#include "app/run_setup.h"
#include "app/scenes.h"
#include "app/stop_signal.h"
#include "platform/core/log.h"
#include "platform/input/pointer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_sources.h"
#include "platform/scene/world.h"

namespace sky::app {
int RunFixed(const Options& options) {
    const float frameTime = options.fixedDt.value_or(1.0f / 60.0f);
    RunInput input;
    // Without a frame count the autopilot's run ends with its last level.
    const bool autopilotEnds = options.autopilot && !options.frames && !options.seconds;
    if (const std::string error = PrepareInput(options, input, autopilotEnds); !error.empty()) {
        return Stop(error, kExitBadCommandLine);
    }
    // An empty limit leaves the loop unbounded, so that only a stop signal or a finished autopilot
    // ends it.
    std::optional<long> limit = FrameLimit(options, frameTime, input.script);

    // The renderer comes up before the first frame, so a machine without OpenGL fails at once.
    std::unique_ptr<OffscreenRenderer> offscreen;
    const bool screenshot = options.screenshotFrame.has_value();
    if (screenshot) {
        const long at = *options.screenshotFrame;
        // Frames count from 0, so a run of 100 frames ends with frame 99: --at-frame 100 is
        // refused and 99 accepted. A limit that came from neither a frame count nor a time is
        // simply replaced below.
        if (limit && *limit <= at && (options.frames || options.seconds)) {
            return Stop("--at-frame " + std::to_string(at) + " is past the end of the run (" +
                            std::to_string(*limit) + " frames)",
                        kExitBadCommandLine);
        }
        // Makes the captured frame the last one played.
        limit = at + 1;
        std::string error;
        offscreen = OffscreenRenderer::Create(Screen::width(), Screen::height(), error);
        if (offscreen == nullptr) {
            return Stop("cannot render the screenshot: " + error, kExitCannotRender);
        }
    }

    const StopSignals signals;
    AudioOutput audio(false);
    // The baseline is taken before the world exists, so errors logged while scenes are registered
    // and loaded count too.
    const long errorsBefore = Log::ErrorCount();
    World world;
    RenderSources sources;
    if (offscreen != nullptr) {
        sources.Connect(offscreen->renderer(), world);
    }
    const std::string first = RegisterScenes(world, options.scene, options.skipLogo);
    std::optional<LevelWatch> watch;
    if (options.watch) {
        watch.emplace(world);
    }
    world.LoadScene(first);
    // The signal is polled between frames, so a frame under way is completed before the run stops.
    for (long frame = 0; (!limit || frame < *limit) && StopSignals::Received() == 0 &&
                         !(input.autopilot && input.autopilot->finished());
         ++frame) {
        if (watch) {
            watch->Poll();
        }
        Pointer::BeginFrame();
        if (input.script) {
            input.script->Apply(frame, world);
        }
        if (input.autopilot) {
            input.autopilot->Frame(frame, world);
        }
        world.Step(frameTime);
        // The time played is multiplied out from the frame number and not summed up, so rounding
        // does not build up. At 1/60 s, frame 59 gives about one second.
        audio.KeepPace(static_cast<double>(frame + 1) * frameTime);
        AfterFrame(options, frame, world);
        if (screenshot && frame == *options.screenshotFrame) {
            std::string error;
            const PixelImage image = ScaledDown(
                offscreen->Capture(world), static_cast<int>(options.screenshotWidth.value_or(0)));
            if (!WritePng(options.screenshotFile, image, error)) {
                return Stop("cannot save the screenshot: " + error, kExitCannotRender);
            }
        }
    }
    const int inputExit = FinishInput(input);
    if (inputExit == kExitCannotWrite) {
        return inputExit;
    }
    if (const int signal = StopSignals::Received(); signal != 0) {
        return Stop(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"),
                    kExitSignalBase + signal);
    }
    const long errors = Log::ErrorCount() - errorsBefore;
    // Caught errors replace only a normal end or an autopilot failure; other input exit codes are
    // returned unchanged.
    if ((inputExit == kExitDone || inputExit == kExitAutopilotFailed) && errors > 0) {
        return Stop(std::to_string(errors) + (errors == 1 ? " error was" : " errors were") +
                        " caught during the run (each is reported above)",
                    kExitCaughtErrors);
    }
    return inputExit;
}

}  // namespace sky::app
