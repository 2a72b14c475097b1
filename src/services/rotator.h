#pragma once
// Rotator: turns its object about its own axes at a constant rate. Each Forward flag turns
// positively and each Reverse flag negatively about that axis, so opposite flags on one axis
// cancel; the net turns are applied about local X, then Y, then Z.
#include "platform/scene/component.h"

namespace sky {

class Rotator final : public Behaviour {
public:
    // Authored.
    float speed = 0.0f;  // degrees per second of game time
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

    void Update() override;
};

}  // namespace sky
