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
//   PlayerController     the vehicle: named by the GameManager's player and the holder's
//                        playerController, with an aimLayer for its steering ray to find
//                        the ground on
//
// and hostages to rescue; the design checks of level_design_check.h add the rest, warnings
// among them.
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
    std::string place;    // a JSON pointer in it, or the path of an object; empty for the level
    std::string message;  // what is wrong and what to do about it
    // A warning lets the level play (it is logged); any other problem refuses the level.
    bool warning = false;
    // The object of the level tree the problem is about, when it is about one (place is then
    // its path), so that a caller holding the file's JSON can name its place there.
    const GameObject* object = nullptr;

    DataError ToError() const { return DataError(file, place, message); }
};

// Every problem of the level rooted at level, read from file, errors and warnings; it can be
// played when none is an error.
std::vector<LevelProblem> CheckLevel(const GameObject& level, const std::string& file);

// Whether any of the problems refuses the level.
bool HasError(const std::vector<LevelProblem>& problems);

}  // namespace sky
