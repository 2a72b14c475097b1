#pragma once
// ItemSpawnerPositioner: a marker that holds the placement reference for the next item. It has
// no behaviour of its own; level data sets the reference.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class ItemSpawnerPositioner final : public Behaviour {
public:
    Ref<Transform> nextItemTransform;  // authored
};

}  // namespace sky
