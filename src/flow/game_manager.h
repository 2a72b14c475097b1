#pragma once
// GameManager: the state of the level being played and the operations that move it. The state
// is class-level so that every component reads it without a reference; each level brings its
// own GameManager, which takes over Instance and puts the state back to Start.
//
//   StartGame      the vehicle's movement on; InGame; OnGameStarted notified (nothing once the
//                  level has ended)
//   ContinueGame   the vehicle's movement on; health 100; InGame
//   EndGame        once per level: Finish, then the win or the fail screen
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

    void Awake() override;

    void StartGame();
    void ContinueGame();
    static void EndGame(bool win);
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
