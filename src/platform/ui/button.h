#pragma once
// Button: a press over it (or over a raycast target below it in its tree) and a release over
// the same button make a click, which invokes onClick, if the button is interactable.
#include "platform/data/inspector_event.h"
#include "platform/scene/component.h"

namespace sky {

// The click event. It becomes the inspector event (with authored bindings) once that exists;
// Click() is the only place that invokes it.
using ButtonClickedEvent = InspectorEvent<>;

class Button : public Behaviour {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void Click();
};

}  // namespace sky
