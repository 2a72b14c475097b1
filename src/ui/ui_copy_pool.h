#pragma once
// UiCopyPool: copies of one UI template kept under a parent and lent again once returned, so
// that effects shown many times (coin flights) stop creating and destroying objects once the
// pool has grown to the most copies shown at once. The lending is the scene's CopyPool: a copy
// is free while its own active flag is off; copies destroyed by others (with their level) are
// dropped when a request meets them.
#include <cstddef>

#include "platform/core/types.h"
#include "platform/data/template_ref.h"
#include "platform/scene/copy_pool.h"
#include "platform/scene/game_object.h"

namespace sky {

class UiCopyPool {
public:
    // An active copy of original under parent at the world position with no rotation, and the
    // template's own scale: a free copy if there is one, else a new one.
    GameObject& Take(const TemplateRef& original, GameObject& parent, const Vector3& position);
    // Hides the copy, which makes it free again.
    static void Return(GameObject& copy) { copy.SetActive(false); }

    std::size_t size() const { return copies_.size(); }

private:
    CopyPool copies_;
};

}  // namespace sky
