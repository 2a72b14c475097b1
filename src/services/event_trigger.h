#pragma once
// EventTrigger: raises authored events for the contacts of its object's colliders. With
// tagControl set, only colliders whose tag is in tagList raise the enter events (trigger and
// collision); stay and exit events are raised for every collider, so a volume that ignores
// an entry still hears it staying and leaving.
#include <string>
#include <vector>

#include "platform/data/inspector_event.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/scene/component.h"

namespace sky {

class EventTrigger final : public Behaviour {
public:
    // Authored.
    InspectorEvent<Collider&> onTriggerEnter;
    InspectorEvent<Collider&> onTriggerStay;
    InspectorEvent<Collider&> onTriggerExit;
    // Bound operations that take a Collision (by reference or pointer) get the report itself.
    InspectorEvent<Collision&> onCollisionEnter;
    bool tagControl = false;
    std::vector<std::string> tagList;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

private:
    bool Accepts(const Collider& other) const;
};

}  // namespace sky
