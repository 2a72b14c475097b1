#pragma once
// LevelLoader: the endless sequence of levels built from an ordered list of level templates.
// It keeps the player's progress ("Level" in the settings store: how many levels have been
// completed), picks the template to play next, replaces the live copy of the level and tells
// its listeners why a level was loaded.
//
// Order of play: template Level mod count; once every template has been played, random ones
// (never the one the plain order gives for the level just finished), or the plain order again
// when randomLevelsAfterMaxLevel is off.
//
// A load replaces the copy: the old one is destroyed, 100 ms of real time pass, the new copy is
// created at the origin and OnLevelLoaded is sent. The first load, made while the loader wakes,
// has nothing to replace and completes at once, before any component has started. One load at
// a time: a request made while a load waits is ignored.
//
// With a fixed start (--level N, for designers and testers) the loader plays from that template
// and leaves the stored progress alone: "Level" is neither read nor written.
//
// When it wakes, the loader checks every template it may play (level_check.h): a level without
// the play set the game needs is a DataError before anything is shown.
#include <climits>
#include <optional>
#include <vector>

#include "flow/level_properties.h"
#include "game/level_load_type.h"
#include "platform/data/template_ref.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace sky {

class LevelLoader : public Behaviour {
public:
    // Authored.
    std::vector<TemplateRef> levels;
    bool randomLevelsAfterMaxLevel = true;
    std::vector<LevelProperties> levelProperties;

    static inline Ref<LevelLoader> Instance;
    static inline int LevelLength = 0;
    static inline Event<LevelLoadType> OnLevelLoaded;
    static inline int Level = 0;
    static inline Ref<GameObject> CurrentLevel;
    // The template index to start from instead of the stored progress; the progress is then
    // not written either.
    static inline std::optional<int> FixedStart;

    // The level number shown to the player; Level stops at INT_MAX and so does the number.
    static int GameLevel() { return Level < INT_MAX ? Level + 1 : INT_MAX; }
    // The template index the plain order gives for the current level.
    static int ClampLevel();

    void Awake() override;

    void NextLevel();
    void RestartLevel();
    void LoadLevel(int level, LevelLoadType loadType);
    // A random template index other than v (0 when there is only one template).
    int RandomLevel(int v);
    void LevelPropertiesControl();

    static void AddOnLevelLoadedListener(Callback<LevelLoadType> callback);
    static void RemoveOnLevelLoadedListener(const Callback<LevelLoadType>& callback);

    // The templates played: those of --levels DIR when given, else the authored list.
    const std::vector<TemplateRef>& PlayList() const;
    // A load is waiting for its new copy.
    bool isLoading() const { return isLoading_; }
    // The index in PlayList() of the template of the live copy (or of the copy a load waits
    // to create); -1 before the first load.
    int currentTemplate() const { return currentTemplate_; }
    // Checks every template of the play list as the loader does when it wakes: DataError for
    // the first problem, the others logged.
    void CheckPlayList() const;

    // Back to the state of a fresh process: no loader, no progress, no listeners.
    static void Reset();

private:
    Routine CreateAfterWait(int level, LevelLoadType loadType);
    void CreateLevel(int level, LevelLoadType loadType);

    bool isLoading_ = false;
    int currentTemplate_ = -1;
};

}  // namespace sky
