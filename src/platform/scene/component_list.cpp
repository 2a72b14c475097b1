/*
 * Keeps components in joining order, each storing its own index, so removal needs no search.
 * Remove leaves a null that walkers must skip, and Compact closes the gaps.
 */
#include "platform/scene/component_list.h"

namespace sky {

std::int32_t& ComponentList::SlotOf(Component& component) const {
    return component.listSlot_[slotIndex_];
}

void ComponentList::Add(Component& component) {
    std::int32_t& slot = SlotOf(component);
    if (slot >= 0) {
        return;
    }
    slot = static_cast<std::int32_t>(items_.size());
    items_.push_back(&component);
}

void ComponentList::Remove(Component& component) {
    std::int32_t& slot = SlotOf(component);
    if (slot < 0) {
        return;
    }
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++holes_;
}

bool ComponentList::Contains(const Component& component) const {
    return component.listSlot_[slotIndex_] >= 0;
}

// Moves entries down and rewrites their stored indices: A, null, C becomes A, C, with C's index
// going from 2 to 1. This would upset a walk in progress.
void ComponentList::Compact() {
    if (holes_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (Component* component : items_) {
        if (component != nullptr) {
            SlotOf(*component) = static_cast<std::int32_t>(kept);
            items_[kept++] = component;
        }
    }
    items_.resize(kept);
    holes_ = 0;
}

}  // namespace sky
