#pragma once
// A sphere around the collider's centre; under non-uniform scale the largest axis scale wins.
#include "platform/physics/collider.h"

namespace sky {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    void SetRadius(float value);
    ShapeDesc DescribeShape() const override;
};

}  // namespace sky
