#include "flow/game_reference_holder.h"

#include "platform/data/type_registry.h"
#include "player/player_controller.h"

namespace sky {}  // namespace sky
