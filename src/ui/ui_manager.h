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
// While paused the buttons press on real time (game time stands still), so the pause menu
// acts; Retry from the pause menu resumes before it restarts, as the time scale outlives the
// level.
//
// Screen changes are traced as `screen {name, shown}` with the field name of the screen.
//
// The feedback effects (ui_manager_feedback.cpp, ui_manager_info.cpp):
//   coins      copies of a coin template, lent from a pool of the manager's own, punch in and
//              fly to the money icon in 0.9 s; the balance does not change. A flight of an
//              amount draws at most maxCoinsPerFlight coins, which share the amount between
//              them. Traced as `coin_flight {amount, coins}`.
//   counter    the money counter shows the balance less what the coins still in the air carry,
//              and never drops for a flight: a flight raised just before its money is earned
//              (GameManager.EarnMoney) holds the counter back, and each coin adds its share as
//              it lands, with the counter's pulse; a flight of money not earned changes nothing.
//              Money earned without a flight shows at once. Traced as `money_shown {value}`.
//   win count  the end screen's coin text counts up from 0; traced as `final_coin {coin}`
//   banner     a panel fading to 0.65 alpha in the caller's colour, its text typed one letter
//              every 0.05 s after 0.6 s, cleared 2 s after the last letter; a new banner cuts
//              off the one before it. Traced as `banner {text, color}`.
//   info page  grows in over 0.5 s; with canClose it shrinks and hides itself after a delay
//   waves      the start screen's wave animations replay on every second call
//   haptics    one switch for the run, on at every start; its button dims to 0.4 alpha when off
#include <string>
#include <vector>

#include "platform/data/inspector_event.h"
#include "platform/data/template_ref.h"
#include "platform/haptics/haptic_style.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui/ui_copy_pool.h"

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
    // The start screen's caption ("LEVEL 3"), if the layout has one; levelUI stays hidden
    // until play begins.
    Ref<Text> startLevelText;
    std::vector<Sprite> winEmojiSprites;
    Ref<Image> winEmojiImage;
    // As many icons as the most hostages a level may hold.
    std::vector<Ref<Image>> hostageImages;
    Sprite collectedHostage;
    Ref<GameObject> shieldButton;
    Ref<GameObject> bombButton;
    Ref<Text> moneyText;
    // Feedback effects.
    Ref<Text> endUIScoreText;
    // Where flying coins go.
    Ref<RectTransform> moneyIcon;
    // The coin copied for flights: a template with a RectTransform.
    TemplateRef moneyIconPrefab;
    // The banner's panel (transparent at creation) and its text.
    Ref<Image> inGameInfoPanel;
    Ref<Text> inGameInfoText;
    Ref<GameObject> infoUI;
    Ref<Text> infoText;
    Ref<GameObject> infoClosePage;
    Ref<RectTransform> infoBg;
    // The image of the haptics switch's button, if the level has one: a new level shows it
    // dimmed while the switch is off.
    Ref<Image> hapticsButtonImage;
    // The sound switch's button beside it, and the pause menu's buttons of both switches: each
    // lit while its switch is on, dimmed while it is off.
    Ref<Image> soundButtonImage;
    Ref<Image> pauseHapticsButtonImage;
    Ref<Image> pauseSoundButtonImage;
    std::string coinSound;  // a flying coin lands on the counter
    // Each on an object that also has an Image.
    std::vector<Ref<TweenAnimation>> waveAnimations;
    // The most coins one flight draws, however large its amount (below 1 counts as 1).
    int maxCoinsPerFlight = 10;

    // Run time.
    // The caption of the end screens; nothing fills it yet.
    std::string levelTextWriting;
    // The running pulse of the money counter.
    TweenHandle moneyTween;
    // The banner routine started last (kept after it has ended).
    RoutineHandle inGameInfoCoroutine;
    // The typing pace, reused by every letter.
    WaitForSeconds textWaitDelay{0.05f};
    // The pending self-closing of the information page.
    TweenHandle closeInfoTween;
    // Calls of PlayMainScreenWaveAnimations since the waves last played.
    int waveCounter = 0;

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

    // Feedback effects.
    // One coin from worldPos (the world origin counts as none: then from a random point within
    // 300 pixels of the screen centre), carrying 1; amount coins from the same point (at most
    // maxCoinsPerFlight, carrying amount between them).
    void SpawnMoney(Vector3 worldPos);
    void SpawnMoney(Vector3 worldPos, int amount);
    // The end screen's coin text counts from 0 to coin in whole numbers over 1 s.
    void ShowFinalCoin(int coin);
    void ShowInGameInfo(std::string infoText, Color bgColor);
    Routine InGameInfoCoroutine(std::string infoText);
    void ShowInfo(std::string info, bool canClose, float delay);
    void CloseInfoPage();
    void PlayMainScreenWaveAnimations();
    void ChangeHapticActivate(Image* buttonImage);
    void ChangeSoundActivate(Image* buttonImage);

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

    // Shows the haptics button lit while the switch is on, dimmed while it is off.
    static void ShowHapticState(Image& buttonImage);
    // Every switch button of the level shows its switch's state.
    void ShowSwitchStates();
    void CoinLanded();
    // One coin from worldPos carrying value, added to the counter as it lands.
    void FlyCoin(const Vector3& worldPos, int value);
    // Brings the counter to the balance less the money in the air, never lower than it reads
    // (unless the balance itself is lower), pulsing when it changes and withAnimation.
    void RecountMoney(bool withAnimation);

    bool isPlayPressed_ = false;
    bool isLeaving_ = false;
    // The copies of moneyIconPrefab that fly; they live under the manager's object.
    UiCopyPool coinPool_;
    // The balance last given to ShowMoney, what the counter reads, and what the coins in the
    // air carry (wide, so that no sum of amounts can overflow).
    int moneyBalance_ = 0;
    int moneyShown_ = 0;
    long long moneyInFlight_ = 0;
    long coinSoundFrame_ = -1;  // the frame a coin last clinked: coins landing together clink once
    bool isMoneyShown_ = false;
};

}  // namespace sky
