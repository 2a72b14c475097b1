#pragma once
// How far an agent's current path goes toward its destination.
namespace sky {

enum class NavMeshPathStatus {
    PathComplete = 0,  // ends at the destination
    PathPartial = 1,   // ends as near as the mesh allows, short of the destination
    PathInvalid = 2,   // no usable path (no destination, or none could be found)
};

}  // namespace sky
