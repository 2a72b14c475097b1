#include "platform/scene/copy_pool.h"

#include <cstddef>

namespace sky {

GameObject* CopyPool::FindFree() {
    for (std::size_t i = 0; i < copies_.size();) {
        GameObject* copy = copies_[i].Get();
        if (copy == nullptr) {
            copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!copy->activeSelf()) {
            return copy;
        }
        ++i;
    }
    return nullptr;
}

GameObject* CopyPool::RotateFront() {
    // Only destroyed copies at the front are in the way; the rest wait for a scan.
    while (!copies_.empty() && copies_.front().IsEmpty()) {
        copies_.erase(copies_.begin());
    }
    if (copies_.empty()) {
        return nullptr;
    }
    const Ref<GameObject> front = copies_.front();
    copies_.erase(copies_.begin());
    copies_.push_back(front);
    return front.Get();
}

void CopyPool::Keep(GameObject& copy) {
    copies_.emplace_back(&copy);
}

void CopyPool::ReturnAll() {
    DropDestroyed();
    for (const Ref<GameObject>& kept : copies_) {
        // Looked up again: deactivating one copy may have destroyed another.
        if (GameObject* copy = kept.Get()) {
            copy->SetActive(false);
        }
    }
}

void CopyPool::DropDestroyed() {
    std::erase_if(copies_, [](const Ref<GameObject>& copy) { return copy.IsEmpty(); });
}

}  // namespace sky
