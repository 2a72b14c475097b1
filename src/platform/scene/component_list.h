#pragma once
// An ordered list of components for one hook. Removal leaves a hole so that a list can be
// changed while it is being walked; holes are squeezed out between frames. Each component
// remembers its position, so adding and removing are O(1) and allocate nothing once the list
// has grown to its working size.
#include <cstddef>
#include <vector>

#include "platform/scene/component.h"

namespace sky {

class ComponentList {
public:
    explicit ComponentList(int slotIndex) : slotIndex_(slotIndex) {}

    void Add(Component& component);
    void Remove(Component& component);
    bool Contains(const Component& component) const;
    // Removes the holes, keeping the order. Never call while walking the list.
    void Compact();

    std::size_t size() const { return items_.size(); }
    Component* at(std::size_t index) const { return items_[index]; }
    std::size_t liveCount() const { return items_.size() - holes_; }

private:
    std::int32_t& SlotOf(Component& component) const;
    std::vector<Component*> items_;
    std::size_t holes_ = 0;
    int slotIndex_;
};

}  // namespace sky
