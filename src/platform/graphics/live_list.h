#pragma once
// The live components of one kind (enabled, on active objects) in the order they came alive,
// with O(1) removal. The renderer walks these lists instead of the whole scene tree; adding
// allocates only when the list grows past its largest size so far.
#include <cstdint>
#include <vector>

namespace sky {

template <class T>
class LiveList {
public:
    void Add(T& item, std::int32_t& slot) {
        if (slot >= 0) {
            return;
        }
        slot = static_cast<std::int32_t>(items_.size());
        items_.push_back(&item);
    }
    // Moves the last item into the freed place; the order is not kept.
    void Remove(std::int32_t& slot, std::int32_t T::*slotMember) {
        if (slot < 0) {
            return;
        }
        T* last = items_.back();
        items_[static_cast<std::size_t>(slot)] = last;
        last->*slotMember = slot;
        items_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace sky
