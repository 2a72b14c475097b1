#pragma once
// SlotList: a list of items (pointers; the list owns none) where each item keeps its own
// position, so adding and removing are O(1). Once the list has grown to its working size (or
// was reserved) it allocates nothing. OwningSlotList is the same list holding unique_ptrs: it
// owns its items, Add takes one in and Remove (or Clear) destroys it.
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
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/assert.h"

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

// Holder is T* (SlotList) or std::unique_ptr<T> (OwningSlotList).
template <class T, SlotRemoval kRemoval, class SlotOf, class Holder>
class BasicSlotList {
public:
    static constexpr bool kOwning = !std::is_pointer_v<Holder>;

    // Closes its pass when it goes out of scope (also when an error leaves the walk).
    class [[nodiscard]] Pass {
    public:
        explicit Pass(BasicSlotList& list) : list_(&list) { ++list_->passes_; }
        ~Pass() {
            if (--list_->passes_ == 0) {
                list_->Compact();
            }
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        BasicSlotList* list_;
    };

    explicit BasicSlotList(SlotOf slotOf = SlotOf{}) : slotOf_(slotOf) {}

    // False when the item is in the list already.
    bool Add(T& item) requires(!kOwning) {
        if (slotOf_(item) >= 0) {
            return false;
        }
        Append(&item);
        return true;
    }

    // Takes the item in; it must be new to the list (a fresh item's slot is -1).
    T& Add(std::unique_ptr<T> item) requires kOwning {
        SKY_ASSERT(item != nullptr, "an owning slot list holds no null item");
        SKY_ASSERT(slotOf_(*item) < 0, "the item keeps a slot of some list already");
        T& added = *item;
        Append(std::move(item));
        return added;
    }

    // False when the item is not in the list. An owning list destroys the item at once, also
    // during a walk (its place becomes a hole like any other).
    bool Remove(T& item) {
        std::int32_t& slot = slotOf_(item);
        if (slot < 0) {
            return false;
        }
        const auto at = static_cast<std::size_t>(slot);
        SKY_ASSERT(at < items_.size() && Raw(items_[at]) == &item,
                   "an item's slot does not point at its place");
        slot = -1;
        if (kRemoval == SlotRemoval::KeepOrder || passes_ > 0) {
            items_[at] = nullptr;
            ++holes_;
            return true;
        }
        // Moved out first: an owning list destroys the item only once the list is consistent.
        [[maybe_unused]] Holder removed = std::move(items_[at]);
        if (at + 1 != items_.size()) {
            items_[at] = std::move(items_.back());
            slotOf_(*items_[at]) = static_cast<std::int32_t>(at);
        }
        items_.pop_back();
        return true;
    }

    bool Contains(T& item) const { return slotOf_(item) >= 0; }

    // Squeezes out the holes, keeping the order; left to the end of the walk while one is open.
    void Compact() {
        if (holes_ == 0 || passes_ > 0) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == nullptr) {
                continue;
            }
            slotOf_(*items_[i]) = static_cast<std::int32_t>(kept);
            if (kept != i) {
                items_[kept] = std::move(items_[i]);
            }
            ++kept;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    // Takes every item out (an owning list destroys them); not while a walk is open.
    void Clear() {
        SKY_ASSERT(passes_ == 0, "a slot list cleared during a walk");
        for (const Holder& item : items_) {
            if (item != nullptr) {
                slotOf_(*item) = -1;
            }
        }
        items_.clear();
        holes_ = 0;
    }

    void Reserve(std::size_t count) { items_.reserve(count); }
    std::size_t capacity() const { return items_.capacity(); }

    // Places, holes included; at() is null for a hole.
    std::size_t size() const { return items_.size(); }
    T* at(std::size_t index) const {
        SKY_ASSERT(index < items_.size(), "a slot list read past its end");
        return Raw(items_[index]);
    }
    std::size_t liveCount() const { return items_.size() - holes_; }
    bool walking() const { return passes_ > 0; }
    // Every place in order (null for holes, which only a KeepOrder list or an open pass has).
    const std::vector<Holder>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static T* Raw(const Holder& item) {
        if constexpr (kOwning) {
            return item.get();
        } else {
            return item;
        }
    }

    void Append(Holder item) {
        if (items_.size() == items_.capacity() && holes_ > 0 && passes_ == 0) {
            Compact();
        }
        slotOf_(*item) = static_cast<std::int32_t>(items_.size());
        items_.push_back(std::move(item));
    }

    std::vector<Holder> items_;
    std::size_t holes_ = 0;
    int passes_ = 0;
    [[no_unique_address]] SlotOf slotOf_;
};

template <class T, SlotRemoval kRemoval, class SlotOf>
using SlotList = BasicSlotList<T, kRemoval, SlotOf, T*>;

template <class T, SlotRemoval kRemoval, class SlotOf>
using OwningSlotList = BasicSlotList<T, kRemoval, SlotOf, std::unique_ptr<T>>;

}  // namespace sky
