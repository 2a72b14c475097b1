#pragma once
// The references a whole tree must hold: every authored reference marked NonNull
// (type_registry.h) names an object once the tree is complete. A template may leave one empty
// for the file that includes it to fill through an override, so this is asked of a tree only
// where nothing can fill it any more: the outermost file of a load and each level the level
// loader takes. A reference written as null is refused earlier, where it is read.
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/scene/game_object.h"

namespace sky {

// Every empty marked reference of the tree rooted at root (inactive objects too: they may be
// shown later), in tree order. The place is the object's path below the root and the field:
// "Screens/Win/UIManager.winUI" ("Type#1" for an object's second component of a type).
std::vector<DataError> FindEmptyRequiredReferences(const GameObject& root, const std::string& file);

// Throws the first of them, if any.
void RefuseEmptyRequiredReferences(const GameObject& root, const std::string& file);

}  // namespace sky
