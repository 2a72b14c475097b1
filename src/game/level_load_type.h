#pragma once
// Why a level was loaded: the argument of the level loader's OnLevelLoaded.
#include <cstdint>
#include <string_view>

namespace sky {

enum class LevelLoadType : std::int32_t {
    FirstEnter = 0,  // the first level of a run, loaded when the game scene opens
    NextLevel = 1,   // the player moved on after a completed level
    Restart = 2,     // the player retried
};

// "FirstEnter", "NextLevel" or "Restart": the `type` field of the `level_loaded` trace event.
std::string_view LevelLoadTypeName(LevelLoadType type);

}  // namespace sky
