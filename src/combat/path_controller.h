#pragma once
// PathController: a patrol path in the level, an ordered list of points walked in a loop.
#include <vector>

#include "platform/scene/component.h"

namespace sky {

class PathController final : public Behaviour {
public:
    // Authored: the patrol points, in walking order.
    std::vector<Ref<Transform>> path;
};

}  // namespace sky
