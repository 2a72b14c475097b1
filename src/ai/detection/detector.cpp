/*
 * Keeps the list of detected objects and reports changes to it as events. UpdateDetectionList
 * compares the held list with a new one by id, removing what is gone before adding what is new. It
 * does not call IsDetectionValid, so filtering has to happen before a list is passed in.
 */
#include "ai/detection/detector.h"

#include <algorithm>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

constexpr std::size_t kInitialCapacity = 20;

}  // namespace

Detector::Detector() {
    detectedObjects.reserve(kInitialCapacity);
}

void Detector::Awake() {
    if (detectedObjects.capacity() < kInitialCapacity) {
        detectedObjects.reserve(kInitialCapacity);
    }
}

GameObject* Detector::GetFirstDetectedObject() const {
    if (detectedObjects.empty()) {
        throw IndexOutOfRangeError("detectedObjects is empty");
    }
    return detectedObjects.front().Get();
}

GameObject* Detector::GetRandomDetectedObject() const {
    if (detectedObjects.empty()) {
        throw IndexOutOfRangeError("detectedObjects is empty");
    }
    const int index = Random::Range(0, DetectedGameObjectLength());
    return detectedObjects[static_cast<std::size_t>(index)].Get();
}

// Returns a sorted copy, nearest first; detectedObjects keeps its detection order. Squared
// distances order the same as real ones: offsets (3, 4, 0) and (0, 0, 6) give 25 and 36. Entries
// with no object keep an infinite key and go last, and the stable sort leaves ties in detection
// order.
std::vector<Ref<GameObject>> Detector::GetDetectedObjectsSorted() const {
    struct Keyed {
        float distanceSq;
        Ref<GameObject> object;
    };
    const Vector3 origin = transform().position();
    std::vector<Keyed> keyed;
    keyed.reserve(detectedObjects.size());
    for (const Ref<GameObject>& entry : detectedObjects) {
        float key = std::numeric_limits<float>::infinity();
        if (const GameObject* object = entry.Get()) {
            const Vector3 offset = object->transform().position() - origin;
            key = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        }
        keyed.push_back({key, entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.distanceSq < b.distanceSq; });
    std::vector<Ref<GameObject>> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& entry : keyed) {
        sorted.push_back(entry.object);
    }
    return sorted;
}

bool Detector::IsDetectionValid(const GameObject& object) const {
    // The ignore list wins over an allowed tag. With the filter on and no allowed tags, every
    // object is refused.
    if (Contains(ignoreList, object.id())) {
        return false;
    }
    if (!enableTagFilter) {
        return true;
    }
    bool accepted = false;
    for (const std::string& tag : allowedTags) {
        accepted |= object.tag() == tag;
    }
    return accepted;
}

void Detector::UpdateDetectionList(const std::vector<Ref<GameObject>>& newDetectionList) {
    // Runs from the back so that erasing an entry does not shift those still to be visited. With
    // three entries i takes 2, 1, 0; with none the body never runs.
    for (std::size_t i = detectedObjects.size(); i-- > 0;) {
        // A handler may have shortened the list; go on from what is left.
        if (i >= detectedObjects.size()) {
            continue;
        }
        if (!Contains(newDetectionList, detectedObjects[i].id())) {
            RemoveAt(i);
        }
    }
    for (const Ref<GameObject>& entry : newDetectionList) {
        // Checks the live list, so an object that appears twice in the new list is added once
        // unless a handler removes it in between.
        if (!Contains(detectedObjects, entry.id())) {
            if (GameObject* object = entry.Get()) {
                Add(*object);
            }
        }
    }
}

void Detector::RemoveAt(std::size_t index) {
    // Copied before the erase destroys the slot. Handlers then run with the object already out of
    // the list.
    const Ref<GameObject> lost = detectedObjects[index];
    detectedObjects.erase(detectedObjects.begin() + static_cast<std::ptrdiff_t>(index));
    onLostDetection.Invoke(lost);
}

void Detector::Add(GameObject& object) {
    // Handlers get this local reference, not the stored element, which could move if a handler
    // made the list grow.
    const Ref<GameObject> gained(&object);
    detectedObjects.push_back(gained);
    onDetected.Invoke(gained);
}

bool Detector::Contains(const std::vector<Ref<GameObject>>& list, ObjectId id) {
    return std::any_of(list.begin(), list.end(),
                       [id](const Ref<GameObject>& entry) { return entry.id() == id; });
}

}  // namespace sky
