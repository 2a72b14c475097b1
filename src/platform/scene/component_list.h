#pragma once
// The ordered list of components for one hook (Update, FixedUpdate, LateUpdate, pending
// Starts): components are called in the order they joined. Removal leaves a hole, so a list
// can change while it is walked; holes are squeezed out between frames (see slot_list.h).
#include <cstdint>

#include "platform/core/slot_list.h"
#include "platform/scene/component.h"

namespace sky {

// Where a component keeps its place in the list of one hook; made from the hook's index.
struct ComponentListSlot {
    ComponentListSlot(int hook) : hook(hook) {}  // NOLINT(google-explicit-constructor)
    std::int32_t& operator()(Component& component) const { return component.listSlot_[hook]; }
    int hook;
};

using ComponentList = SlotList<Component, SlotRemoval::KeepOrder, ComponentListSlot>;

}  // namespace sky
