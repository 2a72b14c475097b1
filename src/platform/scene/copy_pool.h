#pragma once
// CopyPool: ready-made copies of some template, lent by activating them and returned by
// deactivating them, so that objects shown again and again are not created and destroyed each
// time. A copy is free while its own active flag is off; nothing else records who holds it.
// Making the copies, and placing one that is lent, is the owner's part.
//
// The copies form a ring in the order they were kept: a request takes the first free copy from
// the front, and a rotation moves the front copy to the back. Each copy tells its pool when its
// active flag changes and when it is destroyed (by others, with the level it was attached to),
// so a request costs no scan of the copies in use: it finds the first free one among the free
// flags, a machine word of 64 copies at a time, and a rotation only moves the ring's front. A
// destroyed copy leaves the pool at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace sky {

class CopyPool {
public:
    CopyPool() = default;
    // The copies point back at their pool: it stays where it was made.
    CopyPool(const CopyPool&) = delete;
    CopyPool& operator=(const CopyPool&) = delete;
    ~CopyPool();

    // The first free copy from the front, or null when every copy is in use.
    GameObject* FindFree() const;
    // The copy at the front, moved to the back whether it is free or not (lending the copies in
    // turn once all are in use); null when the pool holds none.
    GameObject* RotateFront();
    // Appends a copy to the pool. A copy belongs to one pool at most.
    void Keep(GameObject& copy);
    // Deactivates every copy, which makes them all free.
    void ReturnAll();

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    // The copies from the front.
    Ref<GameObject> operator[](std::size_t index) const { return slots_[Physical(index)]; }

    class Iterator {
    public:
        Iterator(const CopyPool& pool, std::size_t index) : pool_(&pool), index_(index) {}
        Ref<GameObject> operator*() const { return (*pool_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const CopyPool* pool_;
        std::size_t index_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, slots_.size()}; }

private:
    friend class GameObject;

    // Called by a kept copy.
    void OnActiveChanged(std::uint32_t slot, bool active) { SetFree(slot, !active); }
    void OnDestroyed(std::uint32_t slot);

    std::size_t Physical(std::size_t index) const {
        const std::size_t at = front_ + index;
        return at < slots_.size() ? at : at - slots_.size();
    }
    void SetFree(std::size_t slot, bool free);
    // The first free slot in [from, to), or `to`.
    std::size_t FirstFree(std::size_t from, std::size_t to) const;
    // Makes the front slot 0 and renumbers every copy (after the ring's shape changed).
    void Straighten();

    std::vector<GameObject*> slots_;       // the copies, the ring starting at front_
    std::vector<std::uint64_t> freeBits_;  // bit i: slot i is free
    std::size_t front_ = 0;
    std::vector<Ref<GameObject>> returning_;  // reused by ReturnAll
};

}  // namespace sky
