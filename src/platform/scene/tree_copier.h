#pragma once
// How World::Instantiate copies a tree. Copying a component means copying its authored fields,
// which only the data layer (the type registry) knows, so the data layer installs the copier
// at start-up and the scene layer only calls it.
#include <memory>

#include "platform/scene/game_object.h"

namespace sky {

// Builds a loose copy of original that belongs to no world yet: authored fields copied,
// run-time fields at their defaults, references inside the tree pointed at the copies.
using TreeCopier = std::unique_ptr<GameObject> (*)(const GameObject& original);

void InstallTreeCopier(TreeCopier copier);

}  // namespace sky
