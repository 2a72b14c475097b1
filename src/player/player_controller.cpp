#include "player/player_controller.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<PlayerController, Behaviour>("PlayerController")
                           .Field("movement", &PlayerController::movement)
                           .Field("helicopter", &PlayerController::helicopter);

}  // namespace

void PlayerController::StartGame() {
    movement->SetEnabled(true);
}

void PlayerController::ContinueGame() {
    movement->SetEnabled(true);
}

}  // namespace sky
