#pragma once
// Why a level was loaded: the argument of the level loader's OnLevelLoaded.
#include <cstdint>
#include <string_view>

#include "platform/data/enum_names.h"

namespace sky {

enum class LevelLoadType : std::int32_t {
    FirstEnter = 0,  // the first level of a run, loaded when the game scene opens
    NextLevel = 1,   // the player moved on after a completed level
    Restart = 2,     // the player retried
};

// The one table of its names: data reads and writes them, and LevelLoadTypeName gives them.
inline constexpr EnumName<LevelLoadType> kLevelLoadTypeNames[] = {
    {"FirstEnter", LevelLoadType::FirstEnter},
    {"NextLevel", LevelLoadType::NextLevel},
    {"Restart", LevelLoadType::Restart},
};

// "FirstEnter", "NextLevel" or "Restart": the `type` field of the `level_loaded` trace event.
std::string_view LevelLoadTypeName(LevelLoadType type);

}  // namespace sky
