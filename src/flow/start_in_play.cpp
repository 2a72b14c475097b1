/*
 * Switches the shared state through GameManager's class-level setter, so no manager is looked up
 * here.
 */
#include "flow/start_in_play.h"

#include "flow/game_manager.h"

namespace sky {

void StartInPlay::Start() {
    GameManager::SetGameState(GameState::InGame);
}

}  // namespace sky
