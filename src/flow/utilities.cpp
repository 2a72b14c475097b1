#include "flow/utilities.h"

#include "flow/final_scene_controller.h"
#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "ui/ui_manager.h"

namespace sky {

GameReferenceHolder* Utilities::_GameReferenceHolder() {
    return GameReferenceHolder::Instance.Get();
}

UIManager* Utilities::_UIManager() {
    return UIManager::Instance.Get();
}

GameManager* Utilities::_GameManager() {
    return GameManager::Instance.Get();
}

FinalSceneController* Utilities::_FinalSceneController() {
    return FinalSceneController::Instance();
}

}  // namespace sky
