/*
 * Keeps copies in a ring that starts at front_, with one bit per slot marking the inactive ones,
 * so a free copy is found a word at a time. Each copy stores its pool and slot, and Straighten
 * renews slots and bits whenever positions shift.
 */
#include "platform/scene/copy_pool.h"

#include <algorithm>
#include <bit>

#include "platform/core/errors.h"

namespace sky {
namespace {
constexpr std::size_t kWordBits = 64;
}  // namespace

// The copies outlive the pool here, so their pointers back to it are cleared.
CopyPool::~CopyPool() {
    for (GameObject* copy : slots_) {
        copy->pool_ = nullptr;
    }
}

void CopyPool::SetFree(std::size_t slot, bool free) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % kWordBits);
    std::uint64_t& word = freeBits_[slot / kWordBits];
    word = free ? (word | bit) : (word & ~bit);
}

std::size_t CopyPool::FirstFree(std::size_t from, std::size_t to) const {
    for (std::size_t at = from; at < to;) {
        std::uint64_t word = freeBits_[at / kWordBits] >> (at % kWordBits);
        if (word != 0) {
            // Slot 70 is bit 6 of word 1. The cap at to is needed because the word may also hold
            // set bits beyond the range.
            return std::min(to, at + static_cast<std::size_t>(std::countr_zero(word)));
        }
        at = (at / kWordBits + 1) * kWordBits;
    }
    return to;
}

GameObject* CopyPool::FindFree() const {
    std::size_t slot = FirstFree(front_, slots_.size());
    if (slot == slots_.size()) {
        // Wraps round to the slots before the front; an empty pool ends here too, with both ends
        // at 0.
        slot = FirstFree(0, front_);
        if (slot == front_) {
            return nullptr;
        }
    }
    return slots_[slot];
}

GameObject* CopyPool::RotateFront() {
    if (slots_.empty()) {
        return nullptr;
    }
    GameObject* front = slots_[front_];
    front_ = front_ + 1 < slots_.size() ? front_ + 1 : 0;
    return front;
}

void CopyPool::Keep(GameObject& copy) {
    if (copy.pool_ != nullptr) {
        throw InvalidCastError("an object is already kept by a pool: " + copy.name());
    }
    // A new copy must come last in ring order. With A B C and the front at B, a plain push would
    // put D between C and A; straightening first gives B C A D.
    if (front_ != 0) {
        Straighten();
    }
    copy.pool_ = this;
    slots_.push_back(&copy);
    freeBits_.resize((slots_.size() + kWordBits - 1) / kWordBits, 0);
    copy.poolSlot_ = static_cast<std::uint32_t>(slots_.size() - 1);
    SetFree(copy.poolSlot_, !copy.activeSelf());
}

void CopyPool::OnDestroyed(std::uint32_t slot) {
    // The ring keeps its order without the copy; what was behind it moves up a place.
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
    // Keeps the same copy in front: if A leaves A B C D with the front at 2, index 1 is now C.
    if (slot < front_) {
        --front_;
    }
    if (front_ >= slots_.size()) {
        front_ = 0;
    }
    Straighten();
}

void CopyPool::Straighten() {
    std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(front_), slots_.end());
    front_ = 0;
    freeBits_.assign((slots_.size() + kWordBits - 1) / kWordBits, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i]->poolSlot_ = static_cast<std::uint32_t>(i);
        SetFree(i, !slots_[i]->activeSelf());
    }
}

void CopyPool::ReturnAll() {
    // Deactivating one copy may destroy another (and take it out of the ring): each copy is
    // looked up again by a handle before it is returned.
    std::vector<Ref<GameObject>>& handles = returning_;
    handles.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        handles.push_back((*this)[i]);
    }
    for (const Ref<GameObject>& handle : handles) {
        if (GameObject* copy = handle.Get()) {
            copy->SetActive(false);
        }
    }
    handles.clear();
}

}  // namespace sky
