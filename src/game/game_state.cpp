#include "game/game_state.h"

#include "platform/data/field_traits.h"

namespace sky {
namespace {

const bool kDeclared = [] {
    DeclareEnum<GameState>({{"Start", 0}, {"InGame", 1}, {"Finish", 2}, {"Paused", 3}});
    return true;
}();

}  // namespace

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Start:
            return "Start";
        case GameState::InGame:
            return "InGame";
        case GameState::Finish:
            return "Finish";
        case GameState::Paused:
            return "Paused";
    }
    return "Unknown";
}

}  // namespace sky
