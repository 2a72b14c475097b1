#include "flow/final_scene_controller.h"

#include "flow/game_manager.h"
#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<FinalSceneController, Behaviour>("FinalSceneController")
                           .Op("StartFinalScene", &FinalSceneController::StartFinalScene);

}  // namespace

void FinalSceneController::StartFinalScene() {
    if (finalIsStarted) {
        return;
    }
    finalIsStarted = true;
    GameManager::EndGame(true);
}

}  // namespace sky
