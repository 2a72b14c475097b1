#pragma once
// DelayedDestroys: the world's destroys that wait a number of seconds of game time (scaled, so
// they wait out a pause). World::Destroy(object, seconds) files them here; each one that has
// come due by the end of a frame is handed to World::Destroy, so it goes with that frame's
// end-of-frame destroys.
//
// - The list is kept ordered by due time (equal times in request order) with the next one at
//   its back: checking a frame costs one comparison when nothing is due, and filing one within
//   the reserved room allocates nothing.
// - Entries hold handles: an object destroyed meanwhile (by a plain Destroy, or with the level
//   copy it belongs to) is skipped when its time comes. The earliest of several requests for
//   one object wins; the others find it gone.
// - Objects that survive scene changes keep their pending destroys; the others' entries are
//   skipped when due like any destroyed object's.
#include <cstddef>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace sky {

class DelayedDestroys final : public WorldSystem {
public:
    // Room for this many pending destroys before the list grows.
    static constexpr std::size_t kReserved = 256;

    explicit DelayedDestroys(World& world);
    int order() const override { return 90; }
    // Last before the end-of-frame destroys, so that what comes due goes in this frame.
    void AfterLateUpdate() override;

    // Destroys the object or component once game time reaches dueTime.
    void Schedule(ObjectId id, double dueTime);
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        ObjectId id;
        double dueTime;
    };

    World& world_;
    // Latest due first, so the next one due is popped from the back.
    std::vector<Pending> pending_;
};

}  // namespace sky
