#pragma once
// The state of the level being played. Player and enemies act only while it is InGame.
#include <cstdint>
#include <string_view>

#include "platform/data/enum_names.h"

namespace sky {

enum class GameState : std::int32_t {
    Start = 0,   // the start screen is up; play has not begun
    InGame = 1,  // the level is being played
    Finish = 2,  // the level has ended, won or lost
    Paused = 3,
};

// The one table of its names: data reads and writes them, and GameStateName gives them.
inline constexpr EnumName<GameState> kGameStateNames[] = {
    {"Start", GameState::Start},
    {"InGame", GameState::InGame},
    {"Finish", GameState::Finish},
    {"Paused", GameState::Paused},
};

// "Start", "InGame", "Finish" or "Paused": the `state` field of the `state` trace event.
std::string_view GameStateName(GameState state);

}  // namespace sky
