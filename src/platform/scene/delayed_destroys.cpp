#include "platform/scene/delayed_destroys.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

// Sums of float frame times land a hair short of an exact due time; a destroy this close to
// its time is due.
constexpr double kTimeTolerance = 1e-5;

// NaN would never come due, nor keep the list in order.
void CheckSeconds(float seconds) {
    if (std::isnan(seconds)) {
        throw OutOfRangeError("seconds");
    }
}

}  // namespace

DelayedDestroys::DelayedDestroys(World& world) : world_(world) {
    pending_.reserve(kReserved);
}

void DelayedDestroys::Schedule(ObjectId id, double dueTime) {
    // Before the first entry due no later than this one: equal times stay in request order.
    const auto at =
        std::lower_bound(pending_.begin(), pending_.end(), dueTime,
                         [](const Pending& entry, double time) { return entry.dueTime > time; });
    pending_.insert(at, Pending{id, dueTime});
}

void DelayedDestroys::AfterLateUpdate() {
    const double now = Time::time() + kTimeTolerance;
    while (!pending_.empty() && pending_.back().dueTime <= now) {
        const ObjectId id = pending_.back().id;
        pending_.pop_back();
        Object* object = Object::Resolve(id);
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            world_.Destroy(gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            world_.Destroy(component);
        }
    }
}

void World::Destroy(GameObject* object, float seconds) {
    CheckSeconds(seconds);
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    if (object == nullptr || object->isDestroyPending() || object->world() != this) {
        return;
    }
    System<DelayedDestroys>().Schedule(object->id(), Time::time() + seconds);
}

void World::Destroy(Component* component, float seconds) {
    CheckSeconds(seconds);
    if (seconds <= 0.0f) {
        Destroy(component);
        return;
    }
    if (component == nullptr || component->isDestroyPending() || component->world() != this) {
        return;
    }
    if (component == &component->transform()) {
        throw InvalidCastError("a transform is destroyed only with its object");
    }
    System<DelayedDestroys>().Schedule(component->id(), Time::time() + seconds);
}

}  // namespace sky
