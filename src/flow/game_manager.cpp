#include "flow/game_manager.h"

#include <algorithm>
#include <cmath>

#include "flow/game_reference_holder.h"
#include "flow/player_stats.h"
#include "game/level_managers.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/core/project_settings.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kSlowMotionFieldOfView = 120.0f;
constexpr float kFieldOfViewSeconds = 0.3f;
constexpr float kSlowMotionStepSeconds = 1.0f;

}  // namespace

void GameManager::Awake() {
    Instance = this;
    SetGameState(GameState::Start);
    defaultTimeScale = Time::timeScale();
}

void GameManager::SetGameState(GameState state) {
    gameState = state;
    // Game sounds stand still with the game; the pause menu's clicks play on.
    Audio::SetGamePaused(state == GameState::Paused);
    if (Trace::On()) {
        Trace::Emit("state", {{"state", GameStateName(state)}});
    }
}

bool GameManager::HasLevelEnded() {
    return gameState == GameState::Finish ||
           (gameState == GameState::Paused && stateBeforePause == GameState::Finish);
}

void GameManager::StartGame() {
    // A start that comes late (the Play press ending after the level was won) would put an
    // ended level back into play, and EndGame would then act a second time.
    if (HasLevelEnded()) {
        return;
    }
    player->StartGame();
    SetGameState(GameState::InGame);
    OnGameStarted.Invoke();
}

void GameManager::ContinueGame() {
    player->ContinueGame();
    PlayerStats::SetHealth(100.0f);
    SetGameState(GameState::InGame);
}

void GameManager::EndGame(bool win) {
    if (gameState == GameState::Finish) {
        return;
    }
    SetGameState(GameState::Finish);
    if (Trace::On()) {
        Trace::Emit("game_end", {{"win", win}});
    }
    if (!win) {
        LevelManagers::UI().OnPlayerFailedLevel();
        return;
    }
    GameManager& manager = LevelManagers::Game();
    if (manager.winMoney > 0) {
        PlayerStats::IncreaseMoney(manager.winMoney);
    }
    LevelManagers::UI().OnPlayerCompletedLevel();
    manager.OnLevelEarnings.Invoke(PlayerStats::LevelCollectedMoney);
}

void GameManager::EarnMoney(Vector3 worldPos, int amount) {
    if (amount <= 0 || HasLevelEnded()) {
        return;
    }
    // The flight first: its coins then hold the counter back until they land. A flight that
    // fails (or a level without its GameManager) is reported, but the money is earned all the
    // same.
    try {
        LevelManagers::Game().OnMoneyEarned.Invoke(worldPos, amount);
    } catch (...) {
        PlayerStats::IncreaseMoney(amount);
        throw;
    }
    PlayerStats::IncreaseMoney(amount);
}

void GameManager::GamePauseState(bool setPause, bool withAnimation, float slowTime) {
    pauseGameTween.Kill();
    const float target = setPause ? 0.0f : 1.0f;
    if (withAnimation) {
        pauseGameTween = Tween::Value(1.0f - target, target, slowTime, [](float v) {
                             Time::setTimeScale(v);
                         }).SetUpdate(UpdateOn::RealTime);
    } else {
        Time::setTimeScale(target);
    }
    if (setPause) {
        // A second pause (tutorial pages one after another) must not forget the first's state.
        if (gameState != GameState::Paused) {
            stateBeforePause = gameState;
        }
        SetGameState(GameState::Paused);
        return;
    }
    // An ended level stays ended: back in play, EndGame would act twice in one level.
    const bool ended = gameState == GameState::Paused && stateBeforePause == GameState::Finish;
    SetGameState(ended ? GameState::Finish : GameState::InGame);
}

float GameManager::PlayTimeScale(bool slowMotionRunning) {
    if (gameState != GameState::Paused) {
        return Time::timeScale();
    }
    return slowMotionRunning ? slowMoTimeScale : 1.0f;
}

void GameManager::SlowMotionStep(float timeScale) {
    slowMoTimeScale = timeScale;
    // The pause owns the time scale, animated or not; the next step after the resume writes.
    if (gameState == GameState::Paused) {
        return;
    }
    Time::setTimeScale(timeScale);
    // The fixed step shrinks with the time scale, so physics keeps its number of steps per real
    // second and comes back to the project's step when the time scale is back to 1. A time scale
    // of 0 runs no steps at all, so the step is left as it is. The step shrinks no further than
    // for a time scale of 1/100: the time left over from the longer step is then run in at most
    // about a hundred short ones, not in countless near-zero ones.
    constexpr float kSmallestStepScale = 0.01f;
    if (timeScale > 0.0f) {
        Time::setFixedDeltaTime(ProjectSettings::Get().defaultFixedDeltaTime *
                                std::max(timeScale, kSmallestStepScale));
    }
}

void GameManager::MakeSlowMotion(float time, float value, bool cameraEffect) {
    const bool wasRunning = slowMoTween.IsActive();
    slowMoTween.Kill();
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw OutOfRangeError("value");
    }
    Camera& camera = *LevelManagers::References().cameraComponent;
    const float oldFieldOfView = camera.fieldOfView();
    if (cameraEffect) {
        TweenFieldOfView(camera, kSlowMotionFieldOfView, kFieldOfViewSeconds)
            .SetUpdate(UpdateOn::RealTime);
    }
    const Ref<Camera> cameraRef(&camera);
    slowMoTween =
        Tween::Value(PlayTimeScale(wasRunning), value, kSlowMotionStepSeconds, &SlowMotionStep)
            .SetUpdate(UpdateOn::RealTime)
            .OnComplete([time, cameraEffect, oldFieldOfView, cameraRef] {
                slowMoTween =
                    Tween::Value(PlayTimeScale(true), 1.0f, kSlowMotionStepSeconds, &SlowMotionStep)
                        .SetUpdate(UpdateOn::RealTime)
                        .SetDelay(time)
                        .OnStart([cameraEffect, oldFieldOfView, cameraRef] {
                            if (cameraEffect && cameraRef) {
                                TweenFieldOfView(*cameraRef, oldFieldOfView, kFieldOfViewSeconds)
                                    .SetUpdate(UpdateOn::RealTime);
                            }
                        });
            });
}

void GameManager::Reset() {
    Instance.Reset();
    gameState = GameState::Start;
    OnGameStarted.Clear();
    pauseGameTween = {};
    slowMoTween = {};
    defaultTimeScale = 1.0f;
    stateBeforePause = GameState::Start;
    slowMoTimeScale = 1.0f;
}

}  // namespace sky
