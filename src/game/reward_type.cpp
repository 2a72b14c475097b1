/*
 * Finds a reward's name by searching the header's table, so a new reward needs a row there.
 */
#include "game/reward_type.h"

namespace sky {

std::string_view RewardTypeName(RewardType type) {
    return NameIn(kRewardTypeNames, type);
}

}  // namespace sky
