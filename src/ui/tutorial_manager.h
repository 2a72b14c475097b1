#pragma once
// TutorialManager: shows the tutorial's pages and decides whether the tutorial runs at all. It
// lives in the game scene, not in a level, so it outlives level copies.
//
// Before its first frame: if the settings store holds "Tutorial", nothing (the tutorial is
// over). Otherwise it copies tutorialPrefab (the script and its triggers) under itself and
// waits for the next level load, whatever its kind: that load stores "Tutorial" = 1. The first
// level of a run is loaded before the manager starts, so a run quit before any further load
// shows the tutorial again next time. Storing the flag does not end a tutorial already running.
//
// A page (TutorialInfo) sets the text, its alignment and its box, shows the panel, puts the
// window on its target (see tutorial_info.h) or gives it size zero, shows the tap area it
// closes by (the whole screen or the window), freezes the game at once and is traced as
// `tutorial_page {text, target}` (target: the name of the object its window frames, when it
// frames one). Another page opened meanwhile replaces it. A sequence shows its pages
// one after another: closing one opens the next; closing the last hides the panel and ramps the
// time scale back from 0 to 1 over 1 s of real time. A pause that began after the level ended
// resumes to the ended level (see GameManager::GamePauseState).
#include <optional>
#include <span>
#include <vector>

#include "game/level_load_type.h"
#include "game/singleton.h"
#include "platform/data/template_ref.h"
#include "platform/scene/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/tutorial_info.h"

namespace sky {

class TutorialManager : public Singleton<TutorialManager> {
public:
    // Authored.
    TemplateRef tutorialPrefab;
    Ref<GameObject> tutorialPanel;
    Ref<Text> tutorialText;
    Ref<RectTransform> maskTransform;
    Ref<GameObject> fullscreenCloseTutorialPanel;
    Ref<GameObject> areaCloseTutorialPanel;

    static inline Event<> OnEnterTutorialPage;
    static inline Event<> OnTutorialPageChanged;  // a close moved on to the next page
    static inline Event<> OnCloseTutorialPage;    // the last page was closed

    // Run time.
    Vector2 defaultTextAnchorPosition{0.0f};
    // The pages of the current sequence still to show; none before the first sequence.
    std::optional<std::vector<TutorialInfo>> tutorialList;
    // Indexed by TutorialTextPosition.
    TextAnchor textAlignments[3] = {TextAnchor::LowerCenter, TextAnchor::MiddleCenter,
                                    TextAnchor::UpperCenter};

    void Start() override;
    void OnDestroy() override;

    void ShowTutorialInfo(const TutorialInfo& tutorialInfo);
    // A sequence from the caller's pages, which stay as they are.
    void ShowTutorialInfo(std::span<const TutorialInfo> pages);
    // A sequence that takes the caller's list over: its pages are used up as they are shown.
    void ShowTutorialInfo(std::vector<TutorialInfo>&& pages);
    void CloseTutorialPage();

    // Back to the state of a fresh process: no instance, no listeners.
    static void Reset();

private:
    void StartTutorial();
    void ShowNextTutorialInfo();
    void PlaceMask(const TutorialInfo& page);
    void OnLevelLoaded(LevelLoadType loadType);
    Callback<LevelLoadType> LevelLoadedCallback();

    bool listening_ = false;
};

}  // namespace sky
