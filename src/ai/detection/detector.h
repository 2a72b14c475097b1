#pragma once
// Detector: keeps the ordered list of the scene objects it currently senses and announces every
// change of that list. Subclasses decide how objects are found (Detect); the base owns the
// list, the filter (ignore list, tag filter) and the two events.
//
// Events fire after the list has changed, so a handler that reads the detector already sees the
// object added or removed. Both pass the object's handle: a lost object that was destroyed
// meanwhile is reported by the same handle its gain was (same id(), reading as destroyed), so a
// listener can still tell which object left.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace sky {

class Detector : public Behaviour {
public:
    Detector();

    // Authored.
    std::vector<Ref<GameObject>> ignoreList;
    bool enableTagFilter = false;
    std::vector<std::string> allowedTags;

    // Run time: fired after an object was added to / removed from detectedObjects.
    Event<Ref<GameObject>> onDetected;
    Event<Ref<GameObject>> onLostDetection;
    // In order of insertion. Entries are handles: a destroyed object stays listed (and reads as
    // null) until a pass removes it.
    std::vector<Ref<GameObject>> detectedObjects;

    void Awake() override;

    // One detection pass; the base finds nothing.
    virtual void Detect() {}

    int DetectedGameObjectLength() const { return static_cast<int>(detectedObjects.size()); }
    // Entry 0; IndexOutOfRangeError on an empty list. Null when that object was destroyed.
    GameObject* GetFirstDetectedObject() const;
    // An entry drawn from the shared random generator; IndexOutOfRangeError on an empty list.
    GameObject* GetRandomDetectedObject() const;
    // The detector's own list, not a copy.
    std::vector<Ref<GameObject>>& GetDetectedObjects() { return detectedObjects; }
    // A new list by ascending squared distance from the detector, stable for equal distances.
    // Destroyed entries have no position and come last.
    std::vector<Ref<GameObject>> GetDetectedObjectsSorted() const;
    // For each live entry in order, its first component of type T; entries without one are
    // skipped.
    template <class T>
    std::vector<T*> GetDetectedByComponent() const;

protected:
    bool IsDetectionValid(const GameObject& object) const;
    // Diffs the list against a new detection: losses first (from the last entry down), then
    // gains in the new list's order. Objects are compared by identity.
    void UpdateDetectionList(const std::vector<Ref<GameObject>>& newDetectionList);
    // Removes the entry at index, then reports it lost.
    void RemoveAt(std::size_t index);
    // Appends the object, then reports it detected.
    void Add(GameObject& object);

    static bool Contains(const std::vector<Ref<GameObject>>& list, ObjectId id);
};

template <class T>
std::vector<T*> Detector::GetDetectedByComponent() const {
    std::vector<T*> found;
    for (const Ref<GameObject>& entry : detectedObjects) {
        if (GameObject* object = entry.Get()) {
            if (T* component = object->GetComponent<T>()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace sky
