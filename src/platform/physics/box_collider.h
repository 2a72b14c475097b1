#pragma once
// A box of size edge lengths around the collider's centre.
#include "platform/physics/collider.h"

namespace sky {

class BoxCollider final : public Collider {
public:
    Vector3 size{1.0f};

    void SetSize(const Vector3& value);
    ShapeDesc DescribeShape() const override;
};

}  // namespace sky
