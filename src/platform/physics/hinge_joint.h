#pragma once
// HingeJoint: the two bodies turn about one shared axis through the anchor (an elbow, a knee,
// a door). The axis is the joint's axis; with useLimits the angle stays within
// minAngle..maxAngle degrees of the rest pose (see joint.h for the conventions). Limits are
// taken in order whichever way round they are written, and held within -180..180.
#include "platform/physics/joint.h"

namespace sky {

class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

    // The hinge angle now, in degrees, in -180..180; 0 while not connected.
    float angle() const;

    JointDesc Describe() const override;
};

}  // namespace sky
