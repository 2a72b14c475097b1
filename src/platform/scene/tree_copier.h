#pragma once
// How World::Instantiate copies a tree. Copying a component means copying its authored fields,
// which only the data layer (the type registry) knows, so a world is given its copier when it
// is made; the scene layer only calls it. Worlds made without one are given the start-up
// default, which the data layer's registration (platform/data/register_types.h) sets.
#include <memory>

#include "platform/scene/game_object.h"

namespace sky {

// Builds a loose copy of original that belongs to no world yet: authored fields copied,
// run-time fields at their defaults, references inside the tree pointed at the copies.
using TreeCopier = std::unique_ptr<GameObject> (*)(const GameObject& original);

// The copier worlds made from now on are given when they are made without one.
void InstallTreeCopier(TreeCopier copier);
TreeCopier InstalledTreeCopier();

}  // namespace sky
