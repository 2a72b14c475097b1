/*
 * Runs the level sequence as a chain of calls: Awake, NextLevel and RestartLevel pick an index and
 * pass it to LoadLevel, which either goes straight on to CreateLevel or destroys the live copy and
 * leaves CreateAfterWait to call it later. Level is a running count that may pass the number of
 * templates; it is folded into the play list only when an index is needed. That folding reads
 * LevelLength, so Awake stores the list's size before it asks for the first level. Progress and
 * the live copy are class-level state, while the loading flag and the current index belong to one
 * loader.
 */
#include "flow/level_loader.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "flow/level_check.h"
#include "game/stored_progress.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/data/assets.h"
#include "platform/data/required_references.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace sky {
namespace {

constexpr float kReplaceWaitSeconds = 0.1f;

// The place a DataError points to: an active scene named "Game" gives "scenes/Game.json". Without
// a world or a scene name it falls back to a fixed word, so the error can still be built.
std::string SceneFile(const World* world) {
    if (world == nullptr || world->activeSceneName().empty()) {
        return "LevelLoader";
    }
    return "scenes/" + world->activeSceneName() + ".json";
}

}  // namespace

// Wraps rather than clamps: with 5 templates, Level 7 gives index 2. The test for a positive
// length keeps the remainder from dividing by zero before Awake has stored the count.
int LevelLoader::ClampLevel() {
    return LevelLength > 0 ? Level % LevelLength : 0;
}

// A non-empty override replaces the authored list whole; the two are never merged. Indices are
// therefore positions in whichever list is returned here.
const std::vector<TemplateRef>& LevelLoader::PlayList() const {
    const std::vector<TemplateRef>& override = Assets::Get().levelOverride();
    return override.empty() ? levels : override;
}

void LevelLoader::CheckPlayList() const {
    const std::vector<TemplateRef>& list = PlayList();
    // Nothing to play is bad data, not a game that shows nothing.
    if (list.empty()) {
        throw DataError(SceneFile(world()), gameObject().Path() + "/LevelLoader/levels",
                        "the level loader has no level templates to play");
    }
    // Empty entries are refused in a pass of their own, because the next loop dereferences the
    // entries without testing them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            throw DataError(SceneFile(world()),
                            gameObject().Path() + "/LevelLoader/levels/" + std::to_string(i),
                            "a level entry names no template");
        }
    }
    // Each template once, before anything is played: a level that cannot be played is bad data.
    for (const TemplateRef& level : list) {
        const std::vector<LevelProblem> problems = CheckLevel(*level, level.path());
        // The first error is held back until the level's other problems have been logged, so one
        // run reports them all before the throw ends the check.
        const LevelProblem* first = nullptr;
        for (const LevelProblem& problem : problems) {
            if (problem.warning) {
                Log::Warning(problem.ToError().what());
            } else if (first == nullptr) {
                first = &problem;
            } else {
                Log::Error(problem.ToError().what());
            }
        }
        if (first != nullptr) {
            throw first->ToError();
        }
        RefuseEmptyRequiredReferences(*level, level.path());
    }
}

void LevelLoader::Awake() {
    Instance = this;
    CheckPlayList();
    LevelLength = static_cast<int>(PlayList().size());
    // A fixed start wins over the store, and a store without the key starts at 0. Either value may
    // exceed the list, since ClampLevel folds it below.
    Level = FixedStart ? *FixedStart : SettingsStore::Shared().GetInt(kLevelKey, 0);
    if (Level < 0) {
        // A negative index has no template; play from the start instead of showing nothing.
        Log::Warning("the stored \"Level\" is " + std::to_string(Level) +
                     "; playing from the first level");
        Level = 0;
    }
    LoadLevel(ClampLevel(), LevelLoadType::FirstEnter);
}

// The early return comes before Level is touched: a second request during the wait must not count
// one finished level twice.
void LevelLoader::NextLevel() {
    if (isLoading_) {
        return;
    }
    const int finished = Level;
    // The count stops at the largest the store keeps rather than wrapping to a negative level.
    if (Level < INT_MAX) {
        ++Level;
    }
    // Stored before the load begins, so a load that throws does not take the completed level out
    // of the store.
    if (!FixedStart) {
        SettingsStore::Shared().SetInt(kLevelKey, Level);
    }
    const int count = static_cast<int>(PlayList().size());
    // With 5 templates and level 4 just finished, Level is now 5, so RandomLevel(4) draws an index
    // other than 4; with random levels off, ClampLevel gives 5 % 5 = 0.
    const int index =
        Level >= count && randomLevelsAfterMaxLevel ? RandomLevel(finished % count) : ClampLevel();
    LoadLevel(index, LevelLoadType::NextLevel);
}

void LevelLoader::RestartLevel() {
    LoadLevel(ClampLevel(), LevelLoadType::Restart);
}

// Draws again until the result differs from v. A list of one template has no other index, so it
// must return early or the loop would never end.
int LevelLoader::RandomLevel(int v) {
    const int count = static_cast<int>(PlayList().size());
    if (count <= 1) {
        return 0;
    }
    int drawn = v;
    while (drawn == v) {
        drawn = Random::Range(0, count);
    }
    return drawn;
}

void LevelLoader::LoadLevel(int level, LevelLoadType loadType) {
    if (isLoading_) {
        // A second copy would be created beside the first one.
        Log::Info("a level load is already under way; the request is ignored");
        return;
    }
    // Checked before anything is destroyed, so a bad index leaves the current level standing.
    // CreateLevel relies on this test, as it indexes the list unchecked.
    if (level < 0 || level >= static_cast<int>(PlayList().size())) {
        throw IndexOutOfRangeError("level " + std::to_string(level) + " of " +
                                   std::to_string(PlayList().size()) + " level templates");
    }
    currentTemplate_ = level;
    if (GameObject* current = CurrentLevel.Get()) {
        world()->Destroy(current);
        CurrentLevel.Reset();
        // Raised before the routine starts, so requests are turned away from here until the new
        // copy is due.
        isLoading_ = true;
        StartRoutine(CreateAfterWait(level, loadType));
        return;
    }
    CreateLevel(level, loadType);
}

Routine LevelLoader::CreateAfterWait(int level, LevelLoadType loadType) {
    // Real time, so that a paused or slowed game clock does not hold the load back.
    co_await WaitForSecondsRealtime(kReplaceWaitSeconds);
    // Cleared first, so that a failing listener does not leave the loader locked.
    isLoading_ = false;
    CreateLevel(level, loadType);
}

void LevelLoader::CreateLevel(int level, LevelLoadType loadType) {
    const auto started = std::chrono::steady_clock::now();
    const TemplateRef& chosen = PlayList()[static_cast<std::size_t>(level)];
    CurrentLevel = world()->Instantiate(*chosen, Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Wall-clock time goes to the log only: the trace must be the same in every run.
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.1f", took.count());
    // The log shows the player's number and the trace the raw count: Level 0 is logged as "level
    // 1" but traced as 0.
    Log::Debug("level " + std::to_string(GameLevel()) + " (" + chosen.path() + ") loaded in " +
               milliseconds + " ms");
    if (Trace::On()) {
        Trace::Emit(
            "level_loaded",
            {{"template", chosen.path()}, {"level", Level}, {"type", LevelLoadTypeName(loadType)}});
    }
    // Sent after CurrentLevel is set, so listeners can already reach the new copy.
    OnLevelLoaded.Invoke(loadType);
    LevelPropertiesControl();
}

void LevelLoader::LevelPropertiesControl() {
    // No kind of changeable property exists, so the authored records change nothing yet.
}

void LevelLoader::AddOnLevelLoadedListener(Callback<LevelLoadType> callback) {
    OnLevelLoaded.Add(std::move(callback));
}

void LevelLoader::RemoveOnLevelLoadedListener(const Callback<LevelLoadType>& callback) {
    OnLevelLoaded.Remove(callback);
}

// Covers the class-level state only. CurrentLevel is let go of here, not destroyed.
void LevelLoader::Reset() {
    Instance.Reset();
    LevelLength = 0;
    OnLevelLoaded.Clear();
    Level = 0;
    CurrentLevel.Reset();
    FixedStart.reset();
}

}  // namespace sky
