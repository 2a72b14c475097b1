/*
 * Finds a state's name in the table that the type registry also uses.
 */
#include "game/game_state.h"

namespace sky {

std::string_view GameStateName(GameState state) {
    return NameIn(kGameStateNames, state);
}

}  // namespace sky
