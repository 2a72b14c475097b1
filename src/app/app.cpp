#include "app/app.h"

#include <cstdio>
#include <filesystem>

#include "app/fixed_run.h"
#include "app/options.h"
#include "app/output_guard.h"
#include "app/register_all_types.h"
#include "app/trace_file.h"
#include "app/window_run.h"
#include "game/stored_progress.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/utf8.h"
#include "platform/data/asset_path.h"
#include "platform/data/assets.h"
#include "platform/data/type_registry.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/render/render_error.h"
#include "platform/store/data_directory.h"
#include "platform/store/settings_store.h"

namespace sky::app {
namespace {

int BadCommandLine(const std::string& message) {
    return Stop(message, kExitBadCommandLine);
}

int BadData(const std::string& message) {
    return Stop("bad data: " + message, kExitBadData);
}

int CannotRender(const std::string& message) {
    return Stop(message + "\n(without a display, run it with --headless and --frames or --seconds)",
                kExitCannotRender);
}

std::filesystem::path StoreDirectory(const Options& options) {
    return options.dataDir.empty() ? DefaultDataDirectory()
                                   : std::filesystem::path(options.dataDir);
}

void OpenStore(const Options& options) {
    const std::filesystem::path directory = StoreDirectory(options);
    SettingsStore& store = SettingsStore::Shared();
    if (directory.empty()) {
        Log::Warning("no data directory could be found; progress is kept for this run only");
    } else {
        store.Open(directory, kStoredProgressKeys);
    }
    if (options.resetProgress) {
        store.DeleteAll();
    }
}

int RunWithTrace(const Options& options) {
    try {
        Random::InitState(options.seed);
        if (options.verbose) {
            Log::SetLevel(LogLevel::Debug);
        }
        Haptics::Reset();
        Pointer::Reset();
        OpenStore(options);
        if (!options.levelsDir.empty()) {
            std::error_code code;
            if (!std::filesystem::is_directory(options.levelsDir, code)) {
                return BadCommandLine("--levels needs a folder of level files ('" +
                                      options.levelsDir + "' is not a folder)");
            }
            // Every level file is read and checked before anything runs.
            Assets::Get().SetLevelOverride(Assets::Get().LoadLevelDirectory(options.levelsDir));
        }
        // Headless runs never touch SDL or OpenGL; screenshots use them offscreen.
        if (options.headless || options.screenshotFrame) {
            return RunFixed(options);
        }
        return RunWindowed(options);
    } catch (const DataError& error) {
        return BadData(error.what());
    } catch (const RenderError& error) {
        return CannotRender(error.what());
    }
}

}  // namespace

int Stop(const std::string& message, int exitCode) {
    std::fprintf(stderr, "skyhook: %s\n", ValidUtf8(message).c_str());
    if (exitCode == kExitBadCommandLine) {
        std::fprintf(stderr, "%s\n", UsageLine().c_str());
    }
    return exitCode;
}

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
    RegisterAllTypes(TypeRegistry::Get());

    // A missing or misnamed assets folder is a broken set-up, not bad data: it is said plainly.
    const AssetRoot assets = FindAssetRoot(ThisProcessAssetSearch());
    if (assets.root.empty()) {
        return Stop(assets.error, kExitCannotRender);
    }
    Assets::Get().SetRoot(assets.root);

    // Opening an output empties it: one that is an input of the run is refused before either
    // is touched.
    const std::filesystem::path storeDirectory = StoreDirectory(options);
    if (const std::string clash = OutputOverInput(
            RunOutputs(options),
            RunInputs(
                options,
                storeDirectory.empty() ? storeDirectory : storeDirectory / SettingsStore::kFileName,
                assets.root));
        !clash.empty()) {
        return BadCommandLine(clash);
    }
    TraceFile trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        return BadCommandLine("cannot write the trace to '" + options.traceFile + "'");
    }
    const int exitCode = RunWithTrace(options);
    if (!trace.Close()) {
        const std::string where =
            options.traceFile == "-" ? "standard output" : "'" + options.traceFile + "'";
        return Stop("cannot write the trace to " + where + ": " + trace.error(), kExitCannotWrite);
    }
    return exitCode;
}

}  // namespace sky::app
