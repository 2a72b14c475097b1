/*
 * Queues object ids with a due time and destroys each object in the first AfterUpdate at or past
 * it.
 */
#include "ai/pawn/destroy_later.h"

#include "platform/core/time.h"

namespace sky {

void DestroyLater::Schedule(GameObject& object, float seconds) {
    pending_.push_back({object.id(), Time::time() + static_cast<double>(seconds)});
}

void DestroyLater::AfterUpdate() {
    const double now = Time::time();
    std::erase_if(pending_, [&](const Pending& entry) {
        if (entry.at > now) {
            return false;
        }
        // The entry holds an id, not a pointer, so an object destroyed earlier is simply not
        // found.
        if (auto* object = static_cast<GameObject*>(Object::Resolve(entry.object))) {
            world_.Destroy(object);
        }
        return true;
    });
}

}  // namespace sky
