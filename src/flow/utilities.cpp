/*
 * Forwards the three manager reads to LevelManagers, which throws when one is missing. Only the
 * final scene controller comes back as a pointer, which callers must test.
 */
#include "flow/utilities.h"

#include "flow/final_scene_controller.h"
#include "game/level_managers.h"

namespace sky {

GameReferenceHolder& Utilities::_GameReferenceHolder() {
    return LevelManagers::References();
}

UIManager& Utilities::_UIManager() {
    return LevelManagers::UI();
}

GameManager& Utilities::_GameManager() {
    return LevelManagers::Game();
}

FinalSceneController* Utilities::_FinalSceneController() {
    return FinalSceneController::Instance();
}

}  // namespace sky
