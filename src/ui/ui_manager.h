#pragma once
// UIManager: the level's screens and HUD. One per level, created with the level's copy; the
// newest takes over Instance, and replacing the level brings the start screen back.
//
//   Start screen  startUI                                  at creation
//   Play          inGameUI, levelUI (pauseUI while paused) Play (after its 0.2 s press), or
//                                                          continue
//   Won           win container, winUI                     EndGame(true)
//   Lost          levelUI, fail container, failUI          EndGame(false)
//
// The Play, Retry and Next buttons act when their 0.2 s press animation ends (on game time, so
// not while paused). One press, one action: Play acts once per level, and once Retry or Next
// has been accepted neither takes another tap until the level is replaced. A Play press that
// ends after the level has ended starts nothing. Retry and Next
// first complete and then discard every running tween, then ask the level loader for the same
// or the next level. Completing includes the follow-on steps that completions start (a slow
// motion's recovery), so the next level never starts stuck half way.
//
// Screen changes are traced as `screen {name, shown}` with the field name of the screen.
#include <string>
#include <vector>

#include "platform/data/inspector_event.h"
#include "platform/haptics/haptic_style.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace sky {

class LevelLoader;

class UIManager : public Behaviour {
public:
    static inline Ref<UIManager> Instance;

    // Authored.
    InspectorEvent<> OnLevelStarted;
    InspectorEvent<> OnLevelCompleted;
    InspectorEvent<> OnLevelFailed;
    InspectorEvent<> OnLevelContinued;
    Ref<GameObject> startUI;
    Ref<GameObject> inGameUI;
    // The win and fail panels; each one's parent is its screen's container.
    Ref<GameObject> winUI;
    Ref<GameObject> failUI;
    Ref<GameObject> levelUI;
    Ref<GameObject> pauseUI;
    Ref<Text> currentLevelText;
    Ref<Text> endUILevelText;
    std::vector<Sprite> winEmojiSprites;
    Ref<Image> winEmojiImage;
    // As many icons as the most hostages a level may hold.
    std::vector<Ref<Image>> hostageImages;
    Sprite collectedHostage;
    Ref<GameObject> shieldButton;
    Ref<GameObject> bombButton;
    Ref<Text> moneyText;

    // Run time.
    // The caption of the end screens; nothing fills it yet.
    std::string levelTextWriting;
    // The running pulse of the money counter.
    TweenHandle moneyTween;

    void Awake() override;
    void Start() override;

    // Screens and buttons.
    void OnPlayButtonClicked(RectTransform* t);
    void OnRetryButtonClicked(RectTransform* t);
    void OnNextButtonClicked(RectTransform* t);
    void OnPlayerStartedLevel();
    void OnPlayerCompletedLevel();
    void OnPlayerFailedLevel();
    void OnPlayerContinueLevel();
    void ChangeGamePauseState();

    // HUD.
    void ShowStage();
    void ShowHostages(int count);
    void DecreaseHostage(int index);
    void ShieldButtonActive(bool isActive);
    void BombButtonActive(bool isActive);
    // The money counter, optionally with a pulse to 1.1 times its size and back.
    void ShowMoney(int value, bool withAnimation);

    // Primitives.
    void PlayHaptics(HapticStyle hapticType);
    void SetActivityOfUI(GameObject* referenceGameobject, bool isActive, bool playPunchAnimation,
                         float affectDegree, float animationTime);
    TweenHandle PlayPunchAnimation(GameObject* referenceGameobject, float affectDegree,
                                   float animationTime, TweenCallback tweenCallback = {});
    TweenHandle PlayScaleAnimation(GameObject* referenceGameobject, float scaleDegree,
                                   float scaleTime, TweenCallback animationCallback = {});
    void UpdateText(Text* referenceText, std::string updatedText);

    // Play has been accepted; further taps on it are ignored.
    bool isPlayPressed() const { return isPlayPressed_; }
    // Retry or Next has been accepted: the level is being left.
    bool isLeaving() const { return isLeaving_; }

private:
    void LevelStarted() {}
    void LevelCompleted() {}
    void LevelFailed() {}

    // Shows or hides a screen, tracing the change under the screen's field name.
    static void SetScreen(const char* name, const Ref<GameObject>& screen, bool shown);
    // Squeezes the button and runs action when the press animation ends.
    void PressThen(RectTransform* t, void (UIManager::*action)());
    void RestartAfterPress();
    void NextAfterPress();
    // Completes (with their follow-on steps) and discards every tween, then runs load; a
    // failing load frees the buttons.
    void LeaveLevel(void (LevelLoader::*load)());

    bool isPlayPressed_ = false;
    bool isLeaving_ = false;
};

}  // namespace sky
