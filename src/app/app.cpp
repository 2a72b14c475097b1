/*
 * Takes the program from its command line to an exit code. Run deals with the options, help and
 * version, registers the types, finds the assets root and handles the schema and check commands;
 * after that it refuses clashing outputs, opens the trace and hands over to RunWithTrace. That
 * function resets the shared services, opens the store, settles the levels and starts a fixed or a
 * windowed run. Types must be registered and the root set before data is loaded. Failures go
 * through Stop, whose result is passed up as the exit code.
 */
#include "app/app.h"

#include <cstdio>
#include <filesystem>

#include "app/check_command.h"
#include "app/demo_store.h"
#include "app/fixed_run.h"
#include "app/options.h"
#include "app/output_guard.h"
#include "app/register_all_types.h"
#include "app/schema_command.h"
#include "app/trace_file.h"
#include "app/window_run.h"
#include "flow/level_loader.h"
#include "game/stored_progress.h"
#include "platform/audio/audio.h"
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

// The scene that holds the level loader.
const char* const kGameSceneFile = "scenes/game.json";

int BadCommandLine(const std::string& message) {
    return Stop(message, kExitBadCommandLine);
}

int BadData(const std::string& message) {
    return Stop("bad data: " + message, kExitBadData);
}

// Every problem a load found, one a line.
int BadData(const DataError& error) {
    if (const auto* list = dynamic_cast<const DataErrorList*>(&error)) {
        // The loop leaves the last problem to the return below, so none is printed twice: of three
        // problems, two are printed here and the third there.
        for (std::size_t i = 0; i + 1 < list->all().size(); ++i) {
            Stop("bad data: " + std::string(list->all()[i].what()), kExitBadData);
        }
        return BadData(list->all().back().what());
    }
    return BadData(error.what());
}

int CannotRender(const std::string& message) {
    return Stop(message + "\n(without a display, run it with --headless and --frames or --seconds)",
                kExitCannotRender);
}

// The levels --level counts in: those of --levels DIR, else the game scene's list.
int PlayableLevelCount() {
    const std::vector<TemplateRef>& override = Assets::Get().levelOverride();
    if (!override.empty()) {
        return static_cast<int>(override.size());
    }
    const LevelLoader* loader =
        Assets::Get().LoadTemplate(kGameSceneFile).GetComponentInChildren<LevelLoader>(true);
    // Without a loader the count is 0, so even --level 1 is refused as past the last level.
    return loader != nullptr ? static_cast<int>(loader->levels.size()) : 0;
}

// --level N opens that level without reading or writing the stored progress.
std::string ChooseStartLevel(const Options& options) {
    // The result is an error message; an empty one means the run may go on.
    if (!options.level) {
        return {};
    }
    const int count = PlayableLevelCount();
    if (*options.level > count) {
        const std::string where =
            options.levelsDir.empty() ? "shipped" : "in '" + options.levelsDir + "'";
        return "--level " + std::to_string(*options.level) + " is past the last level (" +
               std::to_string(count) + (count == 1 ? " level " : " levels ") + where + ")";
    }
    // The option counts from 1 and FixedStart from 0, so --level 3 stores 2. The check above keeps
    // the number within an int.
    LevelLoader::FixedStart = static_cast<int>(*options.level - 1);
    return {};
}

// May be empty when no folder was given and no default was found; both callers test for that.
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
    // Done after Open, so that the reset applies to the store of this run's directory.
    if (options.resetProgress) {
        store.DeleteAll();
    }
}

int RunWithTrace(const Options& options) {
    // Errors become exit codes in here, so that Run still gets to close the trace after a failed
    // load.
    try {
        Random::InitState(options.seed);
        if (options.verbose) {
            Log::SetLevel(LogLevel::Debug);
        }
        Haptics::Reset();
        Audio::Reset();
        Audio::SetEnabled(!options.mute);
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
        // Must follow the override: --level 4 with a folder of five levels has to be counted
        // against that folder, not the game scene's list.
        if (const std::string error = ChooseStartLevel(options); !error.empty()) {
            return BadCommandLine(error);
        }
        // Headless runs never touch SDL or OpenGL; screenshots use them offscreen.
        if (options.headless || options.screenshotFrame) {
            return RunFixed(options);
        }
        return RunWindowed(options);
    } catch (const DataError& error) {
        return BadData(error);
    } catch (const RenderError& error) {
        return CannotRender(error.what());
    }
}

}  // namespace

// Only prints: the caller has to return the result for the program to end.
int Stop(const std::string& message, int exitCode) {
    std::fprintf(stderr, "skyhook: %s\n", ValidUtf8(message).c_str());
    if (exitCode == kExitBadCommandLine) {
        std::fprintf(stderr, "%s\n", UsageLine().c_str());
    }
    return exitCode;
}

int Run(const std::vector<std::string>& arguments) {
    ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        return BadCommandLine(parsed.error);
    }
    // Removed after everything else: the store is closed by then.
    DemoStore demoStore;
    // An autopilot run without a data folder gets a temporary one, which keeps its progress apart
    // from the player's. Help and version need no store, so no folder is made for them.
    if (parsed.options.autopilot && parsed.options.dataDir.empty() && !parsed.options.help &&
        !parsed.options.version) {
        std::string error;
        // Written back into the options, so that StoreDirectory later gives this folder. An empty
        // path means it could not be made, with the reason in error.
        parsed.options.dataDir = demoStore.Make(error).string();
        if (parsed.options.dataDir.empty()) {
            return Stop("cannot make a temporary settings folder for the autopilot: " + error,
                        kExitCannotWrite);
        }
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
    // These commands return before the store or the trace is opened, and need their own handler
    // because RunWithTrace is not reached.
    try {
        if (options.schema) {
            return WriteSchema();
        }
        if (options.check) {
            return RunCheck(*options.check);
        }
    } catch (const DataError& error) {
        return BadData(error);
    }

    // Opening an output empties it: one that is an input of the run is refused before either
    // is touched.
    const std::filesystem::path storeDirectory = StoreDirectory(options);
    // An empty store directory is passed on as it is: joined with the file name, it would become a
    // relative path in the working directory.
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
    // A failed close replaces the run's own exit code, so even a run that ended with 0 reports
    // that its trace is not whole.
    if (!trace.Close()) {
        const std::string where =
            options.traceFile == "-" ? "standard output" : "'" + options.traceFile + "'";
        return Stop("cannot write the trace to " + where + ": " + trace.error(), kExitCannotWrite);
    }
    return exitCode;
}

}  // namespace sky::app
