#include "app/fixed_run.h"

#include <cstdio>
#include <memory>

#include "app/app.h"
#include "app/run_setup.h"
#include "app/scenes.h"
#include "platform/input/pointer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_sources.h"
#include "platform/scene/world.h"

namespace sky::app {
int RunFixed(const Options& options) {
    const float frameTime = options.fixedDt.value_or(1.0f / 60.0f);
    RunInput input;
    if (const std::string error = PrepareInput(options, input); !error.empty()) {
        return Stop(error, kExitBadCommandLine);
    }
    std::optional<long> limit = FrameLimit(options, frameTime, input.script);

    // The renderer comes up before the first frame, so a machine without OpenGL fails at once.
    std::unique_ptr<OffscreenRenderer> offscreen;
    const bool screenshot = options.screenshotFrame.has_value();
    if (screenshot) {
        const long at = *options.screenshotFrame;
        if (limit && *limit <= at && (options.frames || options.seconds)) {
            return Stop("--at-frame " + std::to_string(at) + " is past the end of the run (" +
                            std::to_string(*limit) + " frames)",
                        kExitBadCommandLine);
        }
        limit = at + 1;
        std::string error;
        offscreen = OffscreenRenderer::Create(Screen::width(), Screen::height(), error);
        if (offscreen == nullptr) {
            return Stop("cannot render the screenshot: " + error, kExitCannotRender);
        }
    }

    World world;
    RenderSources sources;
    if (offscreen != nullptr) {
        sources.Connect(offscreen->renderer(), world);
    }
    const std::string first = RegisterScenes(world, options.scene, options.skipLogo);
    world.LoadScene(first);
    for (long frame = 0; !limit || frame < *limit; ++frame) {
        Pointer::BeginFrame();
        if (input.script) {
            input.script->Apply(frame, world);
        }
        world.Step(frameTime);
        AfterFrame(options, frame, world);
        if (screenshot && frame == *options.screenshotFrame) {
            std::string error;
            if (!WritePng(options.screenshotFile, offscreen->Capture(world), error)) {
                return Stop("cannot save the screenshot: " + error, kExitCannotRender);
            }
        }
    }
    return FinishInput(input);
}

}  // namespace sky::app
