/*
 * Tells the type registry which physics components exist, what they derive from and which of their
 * fields can be reached by name. Each Field call ties a name to a member pointer. State kept
 * private, such as a body's velocity or a set centre of mass, is not declared.
 */
#include "platform/physics/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace sky {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // When BeginFolder returns false, nothing below is declared.
    if (!registry.BeginFolder("platform/physics")) {
        return;
    }
    // Derived types are declared before their bases here, so a base is named before its own
    // Declare runs. Only the type's own fields are listed; center and isTrigger are declared once,
    // on Collider.
    registry.Declare<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size);

    registry.Declare<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);

    registry.Declare<Collider, Behaviour>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);

    registry.Declare<ConeTwistJoint, Joint>("ConeTwistJoint")
        .Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("swing1Limit", &ConeTwistJoint::swing1Limit)
        .Field("swing2Limit", &ConeTwistJoint::swing2Limit)
        .Field("twistLimit", &ConeTwistJoint::twistLimit);

    registry.Declare<HingeJoint, Joint>("HingeJoint")
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minAngle", &HingeJoint::minAngle)
        .Field("maxAngle", &HingeJoint::maxAngle);

    registry.Declare<Joint, Behaviour>("Joint")
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("enableCollision", &Joint::enableCollision);

    registry.Declare<MeshCollider, Collider>("MeshCollider")
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("convex", &MeshCollider::convex);

    // These are the plain members that CheckBody compares with the built body before each step, so
    // a value written straight into one takes effect without a setter.
    registry.Declare<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);

    registry.Declare<SphereCollider, Collider>("SphereCollider")
        .Field("radius", &SphereCollider::radius);
}

}  // namespace sky
