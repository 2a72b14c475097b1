/*
 * Passes physics callbacks on to the matching events; the tag filter applies to the two enter
 * callbacks, while stay and exit pass unfiltered.
 */
#include "services/event_trigger.h"

#include <algorithm>

namespace sky {
bool EventTrigger::Accepts(const Collider& other) const {
    if (!tagControl) {
        return true;
    }
    // One matching tag is enough; an empty list with tagControl on accepts nothing.
    return std::any_of(tagList.begin(), tagList.end(),
                       [&](const std::string& tag) { return other.CompareTag(tag); });
}

void EventTrigger::OnTriggerEnter(Collider& other) {
    if (Accepts(other)) {
        onTriggerEnter.Invoke(other);
    }
}

void EventTrigger::OnTriggerStay(Collider& other) {
    onTriggerStay.Invoke(other);
}

void EventTrigger::OnTriggerExit(Collider& other) {
    onTriggerExit.Invoke(other);
}

void EventTrigger::OnCollisionEnter(Collision& collision) {
    // The null test must come first, since Accepts takes a reference.
    if (collision.collider != nullptr && Accepts(*collision.collider)) {
        onCollisionEnter.Invoke(collision);
    }
}

}  // namespace sky
