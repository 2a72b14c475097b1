#pragma once
// GameManager: the state of the level being played and the operations that move it. The state
// is class-level so that every component reads it without a reference; each level brings its
// own GameManager, which takes over Instance and puts the state back to Start.
//
//   StartGame      the vehicle's movement on; InGame; OnGameStarted notified (nothing once the
//                  level has ended)
//   ContinueGame   the vehicle's movement on; health 100; InGame
//   EndGame        once per level: Finish, then the win or the fail screen; a win first
//                  earns winMoney, then raises OnLevelEarnings with the level's earnings
//   EarnMoney      money earned in play (a rescue, a kill): raises OnMoneyEarned (the level
//                  design's coin flight) and then adds it to the balance, which stores it at
//                  once, so a lost level keeps it. Nothing is earned once the level has ended.
//   GamePauseState Paused or InGame at once; the time scale to 0 or 1, at once or by a
//                  real-time tween. A pause opened after the level ended resumes to Finish, so
//                  the level stays ended; a pause while paused keeps the first one's state.
//   MakeSlowMotion the time scale down to a value over 1 s of real time, held, then back to 1
//                  over 1 s; optionally the camera widened to 120 degrees meanwhile
//
// Only pause and slow motion write the engine's time scale, and nothing restores it when a
// level ends or is replaced. While paused the pause owns it: a slow motion's timeline runs on
// but its steps write nothing until play resumes.
#include "game/game_state.h"
#include "platform/core/types.h"
#include "platform/data/inspector_event.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/tween/tween_handle.h"

namespace sky {

class PlayerController;

class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> Instance;
    static inline GameState gameState = GameState::Start;
    static inline Event<> OnGameStarted;
    static inline TweenHandle pauseGameTween;
    // The slow motion's current step: first the slow-down, later the recovery.
    static inline TweenHandle slowMoTween;
    static inline float defaultTimeScale = 1.0f;
    // The state a resume goes back to when the pause began after the level had ended.
    static inline GameState stateBeforePause = GameState::Start;
    // The value of the slow motion's curve at its last step, written or not.
    static inline float slowMoTimeScale = 1.0f;

    // Authored: the level's vehicle.
    Ref<PlayerController> player;
    // Authored: the coins a win earns.
    int winMoney = 0;
    // Authored: raised with the world position and the amount of money earned in play, just
    // before it is added (bound to UIManager.SpawnMoney, the coins hold the counter back until
    // they land).
    InspectorEvent<Vector3, int> OnMoneyEarned;
    // Authored: raised at a win, once its screen shows, with the level's earnings (the win's
    // included), for the win screen's count (UIManager.ShowFinalCoin).
    InspectorEvent<int> OnLevelEarnings;

    void Awake() override;

    void StartGame();
    void ContinueGame();
    static void EndGame(bool win);
    // Nothing for an amount of 0 or less, or once the level has ended.
    static void EarnMoney(Vector3 worldPos, int amount);
    static void GamePauseState(bool setPause, bool withAnimation, float slowTime);
    static void MakeSlowMotion(float time, float value, bool cameraEffect);

    // Finish, or paused after the level had ended.
    static bool HasLevelEnded();

    // Every change of the state goes through here, so that the trace shows it.
    static void SetGameState(GameState state);
    // Back to the state of a fresh process.
    static void Reset();

private:
    static void SlowMotionStep(float timeScale);
    // The time scale play runs at: the engine's, or while paused the slow motion's own value.
    static float PlayTimeScale(bool slowMotionRunning);
};

}  // namespace sky
