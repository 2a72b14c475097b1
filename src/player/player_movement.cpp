#include "player/player_movement.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<PlayerMovement, Behaviour>("PlayerMovement");

}  // namespace
}  // namespace sky
