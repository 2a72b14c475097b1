#include "flow/game_reference_holder.h"

#include "platform/data/type_registry.h"
#include "player/player_controller.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<GameReferenceHolder, Behaviour>("GameReferenceHolder")
                           .Field("cameraGameobject", &GameReferenceHolder::cameraGameobject)
                           .Field("playerController", &GameReferenceHolder::playerController)
                           .Field("cameraComponent", &GameReferenceHolder::cameraComponent);

}  // namespace
}  // namespace sky
