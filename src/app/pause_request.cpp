#include "app/pause_request.h"

#include "flow/game_manager.h"
#include "game/level_managers.h"
#include "platform/scene/guarded_call.h"
#include "ui/ui_manager.h"

namespace sky::app {
namespace {

void PressPauseButton() {
    // The window asks whatever is open: no level UI in another scene or while a load waits.
    UIManager* ui = LevelManagers::FindUI();
    if (ui != nullptr) {
        GuardedCall(ui, "ChangeGamePauseState", [ui] { ui->ChangeGamePauseState(); });
    }
}

}  // namespace

void RequestPause() {
    const GameState state = GameManager::gameState;
    if (state == GameState::InGame || state == GameState::Paused) {
        PressPauseButton();
    }
}

void PauseOnFocusLoss() {
    if (GameManager::gameState == GameState::InGame) {
        PressPauseButton();
    }
}

}  // namespace sky::app
