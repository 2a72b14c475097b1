#include "platform/physics/cone_twist_joint.h"

#include "platform/data/type_registry.h"

namespace sky {
namespace {

const auto kDeclared = DeclareType<ConeTwistJoint, Joint>("ConeTwistJoint")
                           .Field("swingAxis", &ConeTwistJoint::swingAxis)
                           .Field("swing1Limit", &ConeTwistJoint::swing1Limit)
                           .Field("swing2Limit", &ConeTwistJoint::swing2Limit)
                           .Field("twistLimit", &ConeTwistJoint::twistLimit);

}  // namespace

JointDesc ConeTwistJoint::Describe() const {
    JointDesc desc = DescribeBase(JointKind::ConeTwist);
    desc.secondaryAxis = swingAxis;
    desc.swing1 = swing1Limit;
    desc.swing2 = swing2Limit;
    desc.twist = twistLimit;
    return desc;
}

}  // namespace sky
