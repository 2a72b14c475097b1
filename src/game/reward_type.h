#pragma once
// What a reward chest grants the vehicle.
#include <cstdint>
#include <string_view>

#include "platform/data/enum_names.h"

namespace sky {

enum class RewardType : std::int32_t {
    Gun = 0,     // fires on its own at enemies within reach
    Health = 1,  // refills part of the health bar
    Shield = 2,  // shows the shield button
    Bomb = 3,    // shows the bomb button
};

// The one table of its names: data reads and writes them, and RewardTypeName gives them.
inline constexpr EnumName<RewardType> kRewardTypeNames[] = {
    {"Gun", RewardType::Gun},
    {"Health", RewardType::Health},
    {"Shield", RewardType::Shield},
    {"Bomb", RewardType::Bomb},
};

// "Gun", "Health", "Shield", "Bomb", or "Unknown" for a value outside the four.
std::string_view RewardTypeName(RewardType type);

}  // namespace sky
