/*
 * Ends the level as won, setting finalIsStarted first so that repeat calls return early.
 */
#include "flow/final_scene_controller.h"

#include "flow/game_manager.h"

namespace sky {
void FinalSceneController::StartFinalScene() {
    if (finalIsStarted) {
        return;
    }
    finalIsStarted = true;
    GameManager::EndGame(true);
}

}  // namespace sky
