#pragma once
// ConeTwistJoint: a ball joint whose swing and twist are limited (a shoulder, a neck, a hip).
// The joint's axis is the twist axis, usually along the limb; swingAxis, at right angles to
// it, is the first swing axis (a swingAxis along the axis is replaced by any perpendicular).
// From the rest pose (see joint.h), all in degrees and held within 0..180:
// - swing1Limit: how far the axis may swing about swingAxis, either way;
// - swing2Limit: how far it may swing about the third axis (axis x swingAxis), either way;
//   the two make an elliptic cone;
// - twistLimit: how far the body may turn about the axis, either way.
#include "platform/physics/joint.h"

namespace sky {

class ConeTwistJoint final : public Joint {
public:
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float swing1Limit = 45.0f;
    float swing2Limit = 45.0f;
    float twistLimit = 30.0f;

    JointDesc Describe() const override;
};

}  // namespace sky
