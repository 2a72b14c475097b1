#include "ui/ui_manager.h"

#include <string>

#include "flow/game_manager.h"
#include "flow/level_loader.h"
#include "flow/player_stats.h"
#include "game/level_managers.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/tween/tween.h"

namespace sky {
namespace {

constexpr float kButtonPunch = -0.2f;
constexpr float kButtonPunchSeconds = 0.2f;
constexpr float kEndPanelPunch = 0.2f;
constexpr float kEndPanelPunchSeconds = 0.4f;
// Enough for the longest chain of tweens whose completions start the next step (a slow motion:
// slow-down, recovery, field of view), and a bound for chains that never end.
constexpr int kMaxCompletionRounds = 8;

// Every running tween jumps to its end, and so do the follow-on steps that completions start,
// so that nothing is left half done: a slow motion cut short after its slow-down would leave
// the game slowed down for good. Then everything still running is discarded.
void CompleteEveryTween() {
    for (int round = 0; round < kMaxCompletionRounds && Tween::CompleteAll() > 0; ++round) {
    }
    Tween::KillAll();
}

GameObject& ParentOf(const Ref<GameObject>& panel) {
    GameObject* parent = panel->parent();
    if (parent == nullptr) {
        throw MissingReferenceError(panel->name() + " has no screen container above it");
    }
    return *parent;
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    OnLevelStarted.AddListener(Callback<>::Of<&UIManager::LevelStarted>(this));
    OnLevelCompleted.AddListener(Callback<>::Of<&UIManager::LevelCompleted>(this));
    OnLevelFailed.AddListener(Callback<>::Of<&UIManager::LevelFailed>(this));
}

void UIManager::Start() {
    ShowStage();
    // In a run's first level this read initialises the player statistics, which show the
    // balance once with its pulse.
    ShowMoney(PlayerStats::Money(), false);
    // The switches outlive the level; their buttons are new with every level.
    ShowSwitchStates();
}

void UIManager::SetScreen(const char* name, const Ref<GameObject>& screen, bool shown) {
    GameObject& object = *screen;
    if (object.activeSelf() == shown) {
        return;
    }
    object.SetActive(shown);
    if (Trace::On()) {
        Trace::Emit("screen", {{"name", name}, {"shown", shown}});
    }
}

void UIManager::OnPlayButtonClicked(RectTransform* t) {
    if (isPlayPressed_) {
        return;
    }
    isPlayPressed_ = true;
    PressThen(t, &UIManager::OnPlayerStartedLevel);
}

void UIManager::OnRetryButtonClicked(RectTransform* t) {
    if (isLeaving_) {
        return;
    }
    isLeaving_ = true;
    PressThen(t, &UIManager::RestartAfterPress);
}

void UIManager::OnNextButtonClicked(RectTransform* t) {
    if (isLeaving_) {
        return;
    }
    isLeaving_ = true;
    PressThen(t, &UIManager::NextAfterPress);
}

void UIManager::PressThen(RectTransform* t, void (UIManager::*action)()) {
    if (t == nullptr) {
        throw MissingReferenceError("the pressed button's rect transform");
    }
    TweenHandle press = PlayPunchAnimation(&t->gameObject(), kButtonPunch, kButtonPunchSeconds,
                                           [this, action] { (this->*action)(); });
    // Game time stands still while paused: the pause menu's buttons press on real time, or
    // they would never act.
    if (GameManager::gameState == GameState::Paused) {
        press.SetUpdate(UpdateOn::RealTime);
    }
}

void UIManager::RestartAfterPress() {
    // The time scale outlives the level: retrying from the pause menu resumes first, so the
    // new attempt does not start frozen.
    if (GameManager::gameState == GameState::Paused) {
        GameManager::GamePauseState(false, false, 1.0f);
        if (pauseUI.Get() != nullptr) {
            SetScreen("pauseUI", pauseUI, false);
        }
    }
    LeaveLevel(&LevelLoader::RestartLevel);
}

void UIManager::NextAfterPress() {
    LeaveLevel(&LevelLoader::NextLevel);
}

void UIManager::LeaveLevel(void (LevelLoader::*load)()) {
    try {
        CompleteEveryTween();
        (LevelManagers::Loader().*load)();
    } catch (...) {
        isLeaving_ = false;
        throw;
    }
}

void UIManager::OnPlayerStartedLevel() {
    // The press ended after the level did (EndGame during the 0.2 s): the end screen stays.
    if (GameManager::HasLevelEnded()) {
        return;
    }
    PlayHaptics(HapticStyle::MediumImpact);
    SetScreen("startUI", startUI, false);
    SetScreen("inGameUI", inGameUI, true);
    SetScreen("levelUI", levelUI, true);
    OnLevelStarted.Invoke();
}

void UIManager::OnPlayerCompletedLevel() {
    PlayHaptics(HapticStyle::MediumImpact);
    SetScreen("inGameUI", inGameUI, false);
    SetScreen("levelUI", levelUI, false);
    ParentOf(winUI).SetActive(true);
    // SetActivityOfUI(panel, true, true, 0.2, 0.4), with the screen traced.
    PlayPunchAnimation(winUI.Get(), kEndPanelPunch, kEndPanelPunchSeconds);
    SetScreen("winUI", winUI, true);
    // An empty list keeps the authored picture rather than reading past its end.
    if (!winEmojiSprites.empty()) {
        const int pick = Random::Range(0, static_cast<int>(winEmojiSprites.size()));
        winEmojiImage->sprite = winEmojiSprites[static_cast<std::size_t>(pick)];
    }
    OnLevelCompleted.Invoke();
}

void UIManager::OnPlayerFailedLevel() {
    PlayHaptics(HapticStyle::MediumImpact);
    SetScreen("inGameUI", inGameUI, false);
    ParentOf(failUI).SetActive(true);
    // SetActivityOfUI(panel, true, true, 0.2, 0.4), with the screen traced.
    PlayPunchAnimation(failUI.Get(), kEndPanelPunch, kEndPanelPunchSeconds);
    SetScreen("failUI", failUI, true);
    OnLevelFailed.Invoke();
}

void UIManager::OnPlayerContinueLevel() {
    PlayHaptics(HapticStyle::MediumImpact);
    SetScreen("startUI", startUI, false);
    SetScreen("inGameUI", inGameUI, true);
    SetScreen("levelUI", levelUI, true);
    ParentOf(winUI).SetActive(false);
    SetScreen("winUI", winUI, false);
    ParentOf(failUI).SetActive(false);
    SetScreen("failUI", failUI, false);
    OnLevelContinued.Invoke();
}

void UIManager::ChangeGamePauseState() {
    GameManager::GamePauseState(GameManager::gameState != GameState::Paused, false, 1.0f);
    SetScreen("pauseUI", pauseUI, GameManager::gameState == GameState::Paused);
}

}  // namespace sky
