#pragma once
// CopyPool: ready-made copies of some template, lent by activating them and returned by
// deactivating them, so that objects shown again and again are not created and destroyed each
// time. A copy is free while its own active flag is off; nothing else records who holds it.
// The pool keeps weak handles: a copy destroyed by others (with the level it was attached to)
// is dropped from the pool when a request or a return of all meets it. Making the copies, and
// placing one that is lent, is the owner's part.
#include <cstddef>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace sky {

class CopyPool {
public:
    // The first free copy from the front, or null when every copy is in use.
    GameObject* FindFree();
    // The copy at the front, moved to the back whether it is free or not (lending the copies in
    // turn once all are in use); null when the pool holds none.
    GameObject* RotateFront();
    // Appends a copy to the pool.
    void Keep(GameObject& copy);
    // Deactivates every copy, which makes them all free.
    void ReturnAll();

    std::size_t size() const { return copies_.size(); }
    bool empty() const { return copies_.empty(); }
    const Ref<GameObject>& operator[](std::size_t index) const { return copies_[index]; }
    auto begin() const { return copies_.begin(); }
    auto end() const { return copies_.end(); }

private:
    void DropDestroyed();

    std::vector<Ref<GameObject>> copies_;
};

}  // namespace sky
