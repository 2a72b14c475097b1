#pragma once
// TweenOrder: the pool slots of the active tweens in the order they were started, so that the
// frame pass reads one dense array and finds each tween's parts from its slot alone. Each tween
// keeps its own place in the order (PlaceOf(slot) returns it: std::int32_t&, -1 while out of
// it), so adding and removing are O(1).
//
// A removal leaves a hole (kHole). While a walk (a Pass) is open nothing moves, so a walk by
// index over the size it saw at the start stays valid, and slots added meanwhile land past that
// size. When the outermost pass closes, the holes are squeezed out, order kept; an Add that
// finds the storage full squeezes first, when no pass is open, so that holes are reused rather
// than the storage grown.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/assert.h"

namespace sky {

template <class PlaceOf>
class TweenOrder {
public:
    static constexpr std::uint32_t kHole = 0xffffffffu;

    // Closes its pass when it goes out of scope (also when an error leaves the walk).
    class [[nodiscard]] Pass {
    public:
        explicit Pass(TweenOrder& order) : order_(&order) { ++order_->passes_; }
        ~Pass() {
            if (--order_->passes_ == 0) {
                order_->Compact();
            }
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        TweenOrder* order_;
    };

    explicit TweenOrder(PlaceOf placeOf) : placeOf_(placeOf) {}

    void Add(std::uint32_t slot) {
        SKY_ASSERT(placeOf_(slot) < 0, "a tween added to the order twice");
        if (slots_.size() == slots_.capacity() && holes_ > 0 && passes_ == 0) {
            Compact();
        }
        placeOf_(slot) = static_cast<std::int32_t>(slots_.size());
        slots_.push_back(slot);
    }

    void Remove(std::uint32_t slot) {
        std::int32_t& place = placeOf_(slot);
        if (place < 0) {
            return;
        }
        const auto at = static_cast<std::size_t>(place);
        SKY_ASSERT(at < slots_.size() && slots_[at] == slot,
                   "a tween's place does not point at its slot");
        place = -1;
        slots_[at] = kHole;
        ++holes_;
    }

    // Places, holes included; at() is kHole for a hole.
    std::size_t size() const { return slots_.size(); }
    std::uint32_t at(std::size_t index) const {
        SKY_ASSERT(index < slots_.size(), "the tween order read past its end");
        return slots_[index];
    }

    void Reserve(std::size_t count) { slots_.reserve(count); }
    std::size_t capacity() const { return slots_.capacity(); }

private:
    void Compact() {
        if (holes_ == 0 || passes_ > 0) {
            return;
        }
        std::size_t kept = 0;
        for (const std::uint32_t slot : slots_) {
            if (slot != kHole) {
                placeOf_(slot) = static_cast<std::int32_t>(kept);
                slots_[kept++] = slot;
            }
        }
        slots_.resize(kept);
        holes_ = 0;
    }

    std::vector<std::uint32_t> slots_;
    std::size_t holes_ = 0;
    int passes_ = 0;
    PlaceOf placeOf_;
};

}  // namespace sky
