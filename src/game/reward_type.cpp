#include "game/reward_type.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const bool kDeclared = [] {
    DeclareEnum<RewardType>({{"Gun", 0}, {"Health", 1}, {"Shield", 2}, {"Bomb", 3}});
    return true;
}();

}  // namespace

std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Gun:
            return "Gun";
        case RewardType::Health:
            return "Health";
        case RewardType::Shield:
            return "Shield";
        case RewardType::Bomb:
            return "Bomb";
    }
    return "Unknown";
}

}  // namespace sky
