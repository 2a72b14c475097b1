#pragma once
// SlotList: a list of items (pointers; the list owns none) where each item keeps its own
// position, so adding and removing are O(1). Once the list has grown to its working size (or
// was reserved) it allocates nothing.
//
// Removal policy:
// - SwapAndPop: the last item moves into the freed place; the order is not kept.
// - KeepOrder: the freed place becomes a hole (a null item), squeezed out by Compact, which
//   keeps the order of the rest.
//
// Changes during a walk: a walk is an open Pass. While one is open, a removal always leaves a
// hole and nothing moves, so a walk by index over the size it saw at the start stays valid;
// items added meanwhile land past that size and wait for the next walk. When the outermost
// pass closes, the holes are squeezed out (order kept). Compact outside a pass; an Add that
// finds the list full squeezes first, when no pass is open, so that holes are reused rather
// than the storage grown.
//
// SlotOf is a small callable that returns the slot an item keeps for this list
// (std::int32_t&, -1 while the item is not in it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

enum class SlotRemoval { SwapAndPop, KeepOrder };

// SlotOf for an item that keeps its slot in one member.
template <auto Member>
struct MemberSlot {
    template <class T>
    std::int32_t& operator()(T& item) const {
        return item.*Member;
    }
};

template <class T, SlotRemoval kRemoval, class SlotOf>
class SlotList {
public:
    // Closes its pass when it goes out of scope (also when an error leaves the walk).
    class [[nodiscard]] Pass {
    public:
        explicit Pass(SlotList& list) : list_(&list) { ++list_->passes_; }
        ~Pass() {
            if (--list_->passes_ == 0) {
                list_->Compact();
            }
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        SlotList* list_;
    };

    explicit SlotList(SlotOf slotOf = SlotOf{}) : slotOf_(slotOf) {}

    // False when the item is in the list already.
    bool Add(T& item) {
        std::int32_t& slot = slotOf_(item);
        if (slot >= 0) {
            return false;
        }
        if (items_.size() == items_.capacity() && holes_ > 0 && passes_ == 0) {
            Compact();
        }
        slot = static_cast<std::int32_t>(items_.size());
        items_.push_back(&item);
        return true;
    }

    // False when the item is not in the list.
    bool Remove(T& item) {
        std::int32_t& slot = slotOf_(item);
        if (slot < 0) {
            return false;
        }
        const auto at = static_cast<std::size_t>(slot);
        slot = -1;
        if (kRemoval == SlotRemoval::KeepOrder || passes_ > 0) {
            items_[at] = nullptr;
            ++holes_;
            return true;
        }
        T* last = items_.back();
        items_.pop_back();
        if (last != &item) {
            items_[at] = last;
            slotOf_(*last) = static_cast<std::int32_t>(at);
        }
        return true;
    }

    bool Contains(T& item) const { return slotOf_(item) >= 0; }

    // Squeezes out the holes, keeping the order; left to the end of the walk while one is open.
    void Compact() {
        if (holes_ == 0 || passes_ > 0) {
            return;
        }
        std::size_t kept = 0;
        for (T* item : items_) {
            if (item != nullptr) {
                slotOf_(*item) = static_cast<std::int32_t>(kept);
                items_[kept++] = item;
            }
        }
        items_.resize(kept);
        holes_ = 0;
    }

    void Reserve(std::size_t count) { items_.reserve(count); }
    std::size_t capacity() const { return items_.capacity(); }

    // Places, holes included; at() is null for a hole.
    std::size_t size() const { return items_.size(); }
    T* at(std::size_t index) const { return items_[index]; }
    std::size_t liveCount() const { return items_.size() - holes_; }
    bool walking() const { return passes_ > 0; }
    // Every place in order (null for holes, which only a KeepOrder list or an open pass has).
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::size_t holes_ = 0;
    int passes_ = 0;
    [[no_unique_address]] SlotOf slotOf_;
};

}  // namespace sky
