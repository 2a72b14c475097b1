#pragma once
// The level-design check: what a level needs to be won, and what makes it play oddly though it
// loads. Run with the level check (level_check.h) on every level template before it is played
// and by `skyhook --check`.
//
// Errors (the level is refused):
//   - no active object tagged "Hostage": the level can never be won
// Warnings (the level plays, but not as its designer meant):
//   - more hostages than the HUD has icons (UIManager.hostageImages): the rest are not shown
//   - two objects of one name under one parent: a {"ref": path} reaches only the first
//   - a hostage or chest that does not stand on a box of the Ground layer (within 0.3 units
//     of its top), or stands inside another solid box (a house): it cannot be reached
//   - a sentry whose view cone (FieldOfView.length) reaches past the 9 units at which it
//     loses its target: it sees the vehicle, fills its radar and drops it at once
//   - a camera whose view (at the window's 540 x 960 shape) runs off the drawn floor (cubes
//     drawn near the ground's top) while the vehicle flies over a corner of the ground: the
//     player sees the void
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace sky {

struct LevelProblem;

// Adds the design problems of the level rooted at level, read from file.
void CheckLevelDesign(const GameObject& level, const std::string& file,
                      std::vector<LevelProblem>& problems);

}  // namespace sky
