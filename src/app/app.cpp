#include "app/app.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/input_script.h"
#include "app/options.h"
#include "app/scenes.h"
#include "app/trace_file.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/assets.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/scene/world.h"
#include "platform/store/data_directory.h"
#include "platform/store/settings_store.h"

namespace sky::app {
namespace {

int BadCommandLine(const std::string& message) {
    std::fprintf(stderr, "skyhook: %s\n%s\n", message.c_str(), UsageLine().c_str());
    return kExitBadCommandLine;
}

int BadData(const std::string& message) {
    std::fprintf(stderr, "skyhook: bad data: %s\n", message.c_str());
    return kExitBadData;
}

// How many frames the run lasts, or none for an open-ended one.
std::optional<long> FrameLimit(const Options& options, float frameTime,
                               const std::optional<InputScript>& script) {
    std::optional<long> limit;
    if (options.frames) {
        limit = *options.frames;
    }
    if (options.seconds) {
        const long bySeconds = static_cast<long>(std::ceil(*options.seconds / frameTime - 1e-9));
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    if (!limit && script) {
        limit = script->lastFrame() + 1;
    }
    return limit;
}

void OpenStore(const Options& options) {
    std::filesystem::path directory =
        options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    SettingsStore& store = SettingsStore::Shared();
    if (directory.empty()) {
        Log::Warning("no data directory could be found; progress is kept for this run only");
    } else {
        store.Open(directory);
    }
    if (options.resetProgress) {
        store.DeleteAll();
    }
}

int RunHeadless(const Options& options) {
    const float frameTime = options.fixedDt.value_or(1.0f / 60.0f);
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        script = InputScript::Load(options.inputFile);
    }
    InputRecorder recorder;
    if (!options.recordFile.empty()) {
        if (!recorder.Open(options.recordFile)) {
            return BadCommandLine("cannot write the recording to '" + options.recordFile + "'");
        }
        if (script) {
            script->SetObserver([&recorder](const InputEvent& event) { recorder.Write(event); });
        }
    }
    const std::optional<long> limit = FrameLimit(options, frameTime, script);

    World world;
    const std::string first = RegisterScenes(world, options.scene, options.skipLogo);
    world.LoadScene(first);
    for (long frame = 0; !limit || frame < *limit; ++frame) {
        Pointer::BeginFrame();
        if (script) {
            script->Apply(frame, world);
        }
        world.Step(frameTime);
    }
    recorder.Close();
    return kExitDone;
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        return BadCommandLine(parsed.error);
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return kExitDone;
    }
    if (options.version) {
        std::printf("skyhook %s\n", SKYHOOK_VERSION);
        return kExitDone;
    }
    if (!options.headless) {
        return BadCommandLine(
            "this build has no window yet; run it with --headless and --frames or --seconds");
    }

    TraceFile trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        return BadCommandLine("cannot write the trace to '" + options.traceFile + "'");
    }
    try {
        Random::InitState(options.seed);
        Haptics::Reset();
        Pointer::Reset();
        OpenStore(options);
        if (!options.levelsDir.empty()) {
            // Every level file is read and checked before anything runs.
            Assets::Get().SetLevelOverride(Assets::Get().LoadLevelDirectory(options.levelsDir));
        }
        return RunHeadless(options);
    } catch (const DataError& error) {
        return BadData(error.what());
    }
}

}  // namespace sky::app
