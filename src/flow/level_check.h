#pragma once
// The level check: what a level template (or a copy of one) must hold for the game to play it.
// Faults here would otherwise show only while playing, at every use (an empty level starts with
// no screens, and Play, EndGame and Next then fail each time), so the level loader refuses them
// when it takes its templates, and a command-line check can list them without playing.
//
// A level needs, each exactly once and on an object that is active within the level:
//   GameManager          the state of the level
//   UIManager            its screens
//   GameReferenceHolder  the vehicle and camera the rest of the game reaches through it
//
// Behavior trees are checked where they are read (tree_assets.h), since they run outside levels
// too.
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/scene/game_object.h"

namespace sky {

struct LevelProblem {
    std::string file;     // the level file
    std::string place;    // a JSON pointer in it; empty for the level as a whole
    std::string message;  // what is wrong and what to do about it

    DataError ToError() const { return DataError(file, place, message); }
};

// Every problem of the level rooted at level, read from file; empty when it can be played.
std::vector<LevelProblem> CheckLevel(const GameObject& level, const std::string& file);

}  // namespace sky
