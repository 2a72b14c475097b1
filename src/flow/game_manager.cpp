#include "flow/game_manager.h"

#include <cmath>

#include "flow/game_reference_holder.h"
#include "flow/player_stats.h"
#include "platform/core/errors.h"
#include "platform/core/project_settings.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/data/type_registry.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kSlowMotionFieldOfView = 120.0f;
constexpr float kFieldOfViewSeconds = 0.3f;
constexpr float kSlowMotionStepSeconds = 1.0f;

const auto kDeclared = DeclareType<GameManager, Behaviour>("GameManager")
                           .Field("player", &GameManager::player)
                           .Op("StartGame", &GameManager::StartGame)
                           .Op("ContinueGame", &GameManager::ContinueGame)
                           .StaticOp("EndGame", &GameManager::EndGame)
                           .StaticOp("GamePauseState", &GameManager::GamePauseState)
                           .StaticOp("MakeSlowMotion", &GameManager::MakeSlowMotion);

}  // namespace

void GameManager::Awake() {
    Instance = this;
    SetGameState(GameState::Start);
    defaultTimeScale = Time::timeScale();
}

void GameManager::SetGameState(GameState state) {
    gameState = state;
    if (Trace::On()) {
        Trace::Emit("state", {{"state", GameStateName(state)}});
    }
}

void GameManager::StartGame() {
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
    if (win) {
        UIManager::Instance->OnPlayerCompletedLevel();
    } else {
        UIManager::Instance->OnPlayerFailedLevel();
    }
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
    SetGameState(setPause ? GameState::Paused : GameState::InGame);
}

void GameManager::SlowMotionStep(float timeScale) {
    Time::setTimeScale(timeScale);
    // The fixed step shrinks with the time scale, so physics keeps its number of steps per real
    // second and comes back to the project's step when the time scale is back to 1. A time scale
    // of 0 runs no steps at all, so the step is left as it is.
    if (timeScale > 0.0f) {
        Time::setFixedDeltaTime(ProjectSettings::Get().defaultFixedDeltaTime * timeScale);
    }
}

void GameManager::MakeSlowMotion(float time, float value, bool cameraEffect) {
    slowMoTween.Kill();
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw OutOfRangeError("value");
    }
    Camera& camera = *GameReferenceHolder::Instance->cameraComponent;
    const float oldFieldOfView = camera.fieldOfView();
    if (cameraEffect) {
        TweenFieldOfView(camera, kSlowMotionFieldOfView, kFieldOfViewSeconds)
            .SetUpdate(UpdateOn::RealTime);
    }
    const Ref<Camera> cameraRef(&camera);
    slowMoTween =
        Tween::Value(Time::timeScale(), value, kSlowMotionStepSeconds, &SlowMotionStep)
            .SetUpdate(UpdateOn::RealTime)
            .OnComplete([time, cameraEffect, oldFieldOfView, cameraRef] {
                slowMoTween =
                    Tween::Value(Time::timeScale(), 1.0f, kSlowMotionStepSeconds, &SlowMotionStep)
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
}

}  // namespace sky
