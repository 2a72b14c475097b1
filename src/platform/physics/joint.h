#pragma once
// Joint: holds the Rigidbody on its own object to another body (connectedBody) or, when none
// is set, to the world. The base of HingeJoint and ConeTwistJoint; a ragdoll joins each limb
// to the hips or the chest with one.
//
// Conventions:
// - anchor and axis are in the local space of the joint's own object (the one with the body);
//   the axis needs no unit length, and a zero axis counts as +x.
// - Rest pose: how the two bodies lie when the joint is first built. There every angle is 0
//   and the connected side holds the anchor where it was. It is kept for the joint's life,
//   through disables, deactivations (a pooled soldier) and body rebuilds (a switch between
//   kinematic and dynamic, a collider change); changing connectedBody, anchor or axes takes a
//   new one. A copy made by Instantiate takes its own.
// - Angles are the own body's rotation relative to the connected body (or the world),
//   right-handed about the axis: with the axis pointing at you, positive turns anticlockwise.
// - Limits are in degrees from the rest pose.
// - Built once both bodies are in the physics world (enabled, on active objects); removed
//   when either leaves it or the joint is disabled or destroyed, and built again when they
//   are back. A connectedBody that was set but is destroyed or inactive joins nothing: the
//   joint does not fall back to the world.
// - The two joined bodies do not collide with each other unless enableCollision is set.
// - A joint on an object without a Rigidbody joins nothing.
#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sky {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
class JointSet;
}

enum class JointKind { Hinge, ConeTwist };

// What a joint asks Bullet for. Compared step to step to notice edits, so every member takes
// part in ==. Angles in degrees, as authored.
struct JointDesc {
    JointKind kind = JointKind::Hinge;
    Vector3 anchor{0.0f};
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};  // cone twist: the first swing axis
    bool enableCollision = false;
    bool useLimits = false;  // hinge
    float minAngle = 0.0f;   // hinge
    float maxAngle = 0.0f;   // hinge
    float swing1 = 0.0f;     // cone twist: about the swing axis
    float swing2 = 0.0f;     // cone twist: about axis x swing axis
    float twist = 0.0f;      // cone twist: either way about the axis

    bool operator==(const JointDesc&) const = default;
};

class Joint : public Behaviour {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;  // empty: the world
    Vector3 anchor{0.0f};
    Vector3 axis{1.0f, 0.0f, 0.0f};
    bool enableCollision = false;

    // Whether the joint holds its bodies now.
    bool isConnected() const;
    // The own anchor in world space.
    Vector3 worldAnchor() const;
    // Where the connected body (or the world) holds the anchor, in world space. It stays
    // close to worldAnchor() while the joint holds; it is worldAnchor() while not connected.
    Vector3 connectedWorldAnchor() const;

    virtual JointDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    JointDesc DescribeBase(JointKind kind) const;

private:
    friend class physics_detail::JointSet;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    void* record_ = nullptr;           // the world's record of this joint while registered

    // The rest pose: the joint frame in the connected body's object frame (the world frame
    // for a joint to the world), with the connected body and the values it was taken for.
    bool hasRest_ = false;
    Vector3 restPosition_{0.0f};
    Quaternion restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    ObjectId restConnectedId_;
    JointDesc restDesc_;
};

}  // namespace sky
