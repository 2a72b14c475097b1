/*
 * Finds a load type's name in the header's table; the level_loaded trace prints it.
 */
#include "game/level_load_type.h"

namespace sky {

std::string_view LevelLoadTypeName(LevelLoadType type) {
    return NameIn(kLevelLoadTypeNames, type);
}

}  // namespace sky
