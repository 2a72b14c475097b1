#pragma once
// A capsule along one local axis (direction 0 x, 1 y, 2 z); height runs end to end, caps
// included, and a height below twice the radius gives a sphere.
#include "platform/physics/collider.h"

namespace sky {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void SetRadius(float value);
    void SetHeight(float value);
    // Throws OutOfRangeError("direction") outside 0..2.
    void SetDirection(int value);
    ShapeDesc DescribeShape() const override;
};

}  // namespace sky
