#pragma once
// Deep copies of template trees into new loose templates (a nested template inside a level).
// Like Instantiate, but nothing joins a world: authored fields are copied, and references that
// point inside the copied tree are pointed at the copies. It is installed as the scene
// layer's tree copier (tree_copier.h), so World::Instantiate copies through it too.
#include <memory>

#include "platform/scene/game_object.h"

namespace sky {

[[nodiscard]] std::unique_ptr<GameObject> CopyTemplateTree(const GameObject& original);

}  // namespace sky
