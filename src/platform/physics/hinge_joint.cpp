/*
 * Describes the hinge's limits for the joint set and reads the live angle back from Bullet in
 * degrees.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/core/mathf.h"
#include "platform/physics/joint_set.h"

namespace sky {
float HingeJoint::angle() const {
    // The cast relies on JointSet making a btHingeConstraint for JointKind::Hinge.
    auto* hinge = static_cast<btHingeConstraint*>(physics_detail::JointSet::ConstraintOf(*this));
    return hinge != nullptr ? hinge->getHingeAngle() * mathf::kRad2Deg : 0.0f;
}

JointDesc HingeJoint::Describe() const {
    JointDesc desc = DescribeBase(JointKind::Hinge);
    desc.useLimits = useLimits;
    desc.minAngle = minAngle;
    desc.maxAngle = maxAngle;
    return desc;
}

}  // namespace sky
