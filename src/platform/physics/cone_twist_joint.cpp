/*
 * Adds the swing axis and the three limits, passed on unclamped, to the shared joint description.
 */
#include "platform/physics/cone_twist_joint.h"

namespace sky {
JointDesc ConeTwistJoint::Describe() const {
    JointDesc desc = DescribeBase(JointKind::ConeTwist);
    desc.secondaryAxis = swingAxis;
    desc.swing1 = swing1Limit;
    desc.swing2 = swing2Limit;
    desc.twist = twistLimit;
    return desc;
}

}  // namespace sky
