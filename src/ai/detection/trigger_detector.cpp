/*
 * Trigger reports add and remove single entries through Add and RemoveAt, which also raise the
 * events, while Detect only removes.
 */
#include "ai/detection/trigger_detector.h"

#include "platform/physics/collider.h"

namespace sky {
void TriggerDetector::Detect() {
    // Runs from the end so that a removal does not shift entries still to be visited.
    for (std::size_t i = detectedObjects.size(); i-- > 0;) {
        // A handler called by RemoveAt may have shortened the list further.
        if (i >= detectedObjects.size()) {
            continue;
        }
        const GameObject* object = detectedObjects[i].Get();
        if (object == nullptr || !object->activeSelf()) {
            RemoveAt(i);
        }
    }
}

void TriggerDetector::OnTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (IsDetectionValid(object)) {
        Add(object);
    }
}

void TriggerDetector::OnTriggerExit(Collider& other) {
    const ObjectId id = other.gameObject().id();
    for (std::size_t i = 0; i < detectedObjects.size(); ++i) {
        if (detectedObjects[i].id() == id) {
            RemoveAt(i);
            return;
        }
    }
}

}  // namespace sky
