#include "platform/physics/joint_set.h"

#include <algorithm>

#include "platform/core/mathf.h"
#include "platform/core/vector_math.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"
#include "platform/scene/transform.h"

namespace sky::physics_detail {
namespace {

btVector3 UnitOr(const Vector3& direction, const btVector3& fallback) {
    const btVector3 v = ToBullet(direction);
    return v.length2() > mathf::kEpsilon * mathf::kEpsilon ? v.normalized() : fallback;
}

btMatrix3x3 FromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The joint's axes as Bullet's constraints want them: a hinge turns about its frame's z, a
// cone twist twists about its frame's x and swings about y (the swing axis) and z.
btMatrix3x3 JointBasis(const JointDesc& desc) {
    const btVector3 axis = UnitOr(desc.axis, btVector3(1.0f, 0.0f, 0.0f));
    btVector3 second;
    btVector3 third;
    if (desc.kind == JointKind::Hinge) {
        btPlaneSpace1(axis, second, third);
        return FromColumns(second, third, axis);
    }
    second = ToBullet(desc.secondaryAxis);
    second -= axis * axis.dot(second);
    if (second.length2() > mathf::kEpsilon) {
        second.normalize();
    } else {
        btPlaneSpace1(axis, second, third);
    }
    third = axis.cross(second);
    return FromColumns(axis, second, third);
}

// The joint frame in its own object's frame (position and rotation, without scale): the anchor
// is a local point, so the object's scale moves it.
btTransform OwnFrame(const Joint& joint, const JointDesc& desc) {
    const Transform& transform = joint.transform();
    const Vector3 offset = mathf::Inverse(transform.rotation()) *
                           (transform.TransformPoint(desc.anchor) - transform.position());
    return btTransform(JointBasis(desc), ToBullet(offset));
}

bool SameFrames(const JointDesc& a, const JointDesc& b) {
    return a.kind == b.kind && a.anchor == b.anchor && a.axis == b.axis &&
           a.secondaryAxis == b.secondaryAxis;
}

// The body's record while its rigid object is in the world, else null.
BodyRecord* Usable(const Rigidbody* body) {
    if (body == nullptr) {
        return nullptr;
    }
    BodyRecord* record = Simulation::RecordOf(*body);
    if (record == nullptr || record->rigidBody() == nullptr || !record->rigid.inWorld) {
        return nullptr;
    }
    return record;
}

void Wake(BodyRecord* record) {
    if (record != nullptr && record->rigidBody() != nullptr && !record->kinematic) {
        record->rigidBody()->activate(true);
    }
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const JointDesc& desc, btRigidBody& other,
                                                  btRigidBody& own, const btTransform& inOther,
                                                  const btTransform& inOwn) {
    if (desc.kind == JointKind::Hinge) {
        // Measured in A's frame, Bullet's angle turns the way this engine's does.
        auto hinge = std::make_unique<btHingeConstraint>(other, own, inOther, inOwn, true);
        if (desc.useLimits) {
            const float low = std::clamp(std::min(desc.minAngle, desc.maxAngle), -180.0f, 180.0f);
            const float high = std::clamp(std::max(desc.minAngle, desc.maxAngle), -180.0f, 180.0f);
            hinge->setLimit(low * mathf::kDeg2Rad, high * mathf::kDeg2Rad);
        }
        return hinge;
    }
    auto cone = std::make_unique<btConeTwistConstraint>(other, own, inOther, inOwn);
    const auto span = [](float degrees) {
        return std::clamp(degrees, 0.0f, 180.0f) * mathf::kDeg2Rad;
    };
    // Bullet's first swing span is about the frame's z, its second about y.
    cone->setLimit(span(desc.swing2), span(desc.swing1), span(desc.twist));
    return cone;
}

}  // namespace

JointSet::~JointSet() {
    Clear();
}

void JointSet::Register(Joint& joint) {
    if (joint.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint.record_ = record.get();
    records_.Add(std::move(record));
    pending_ = true;
}

void JointSet::Unregister(Joint& joint) {
    auto* record = static_cast<JointRecord*>(joint.record_);
    if (record == nullptr) {
        return;
    }
    Remove(*record);
    joint.record_ = nullptr;
    records_.Remove(*record);
}

void JointSet::DetectChanges() {
    for (auto& record : records_) {
        const Joint& joint = *record->joint;
        if (joint.connectedBody.id() != record->connectedId ||
            (record->constraint && joint.Describe() != record->desc)) {
            record->dirty = true;
            pending_ = true;
        }
    }
}

void JointSet::DetachBody(const BodyRecord& body) {
    // Most bodies leaving the world (pooled shots put away) have no joint.
    if (body.joints == 0) {
        return;
    }
    for (auto& record : records_) {
        if (record->constraint && (record->body == &body || record->connected == &body)) {
            Remove(*record);
        }
    }
}

void JointSet::BuildPending() {
    for (auto& record : records_) {
        if (record->dirty) {
            Remove(*record);
        }
        if (!record->constraint) {
            Build(*record);
        }
    }
    pending_ = false;
}

void JointSet::Clear() {
    for (auto& record : records_) {
        Remove(*record);
        record->joint->record_ = nullptr;
        record->joint->physics_ = nullptr;
    }
    records_.Clear();
}

std::size_t JointSet::connectedCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(),
                      [](const auto& record) { return record->constraint != nullptr; }));
}

bool JointSet::Build(JointRecord& record) {
    Joint& joint = *record.joint;
    record.dirty = false;
    record.connectedId = joint.connectedBody.id();
    BodyRecord* body = Usable(joint.gameObject().GetComponent<Rigidbody>());
    BodyRecord* connected = nullptr;
    if (record.connectedId) {
        connected = Usable(joint.connectedBody.Get());
        if (connected == nullptr || connected == body) {
            return false;
        }
    }
    if (body == nullptr) {
        return false;
    }

    const JointDesc desc = joint.Describe();
    const btTransform ownFrame = OwnFrame(joint, desc);
    if (!joint.hasRest_ || joint.restConnectedId_ != record.connectedId ||
        !SameFrames(joint.restDesc_, desc)) {
        const btTransform world = ToBullet(PoseOf(joint.gameObject())) * ownFrame;
        const btTransform rest =
            connected != nullptr ? ToBullet(PoseOf(connected->body->gameObject())).inverse() * world
                                 : world;
        joint.hasRest_ = true;
        joint.restPosition_ = FromBullet(rest.getOrigin());
        joint.restRotation_ = FromBullet(rest.getRotation());
        joint.restConnectedId_ = record.connectedId;
        joint.restDesc_ = desc;
    }
    record.desc = desc;
    record.rest = ToBullet(Pose{joint.restPosition_, joint.restRotation_});

    // Bullet's frames are in each body's centre-of-mass frame; the world's fixed body sits at
    // the origin. The connected side is Bullet's body A, so that Bullet's angles are the own
    // body's relative to it.
    btRigidBody& own = *body->rigidBody();
    btRigidBody& other =
        connected != nullptr ? *connected->rigidBody() : btTypedConstraint::getFixedBody();
    const btTransform inOwn = body->rigid.frameOffset.inverse() * ownFrame;
    const btTransform inOther =
        connected != nullptr ? connected->rigid.frameOffset.inverse() * record.rest : record.rest;
    record.constraint = MakeConstraint(desc, other, own, inOther, inOwn);
    // The shared fixed body keeps no list of what it is joined to.
    const bool ignoreEachOther = connected != nullptr && !desc.enableCollision;
    world_->addConstraint(record.constraint.get(), ignoreEachOther);
    if (ignoreEachOther) {
        // Contacts found before the joint existed would still push the bodies apart.
        btOverlappingPairCache* pairs = world_->getPairCache();
        if (btBroadphasePair* pair =
                pairs->findPair(own.getBroadphaseHandle(), other.getBroadphaseHandle())) {
            pairs->cleanOverlappingPair(*pair, world_->getDispatcher());
        }
    }
    record.body = body;
    record.connected = connected;
    ++body->joints;
    if (connected != nullptr) {
        ++connected->joints;
    }
    Wake(body);
    Wake(connected);
    return true;
}

void JointSet::Remove(JointRecord& record) {
    if (!record.constraint) {
        return;
    }
    world_->removeConstraint(record.constraint.get());
    --record.body->joints;
    if (record.connected != nullptr) {
        --record.connected->joints;
    }
    // A body left hanging falls at once instead of sleeping in the air.
    Wake(record.body);
    Wake(record.connected);
    record.constraint.reset();
    record.body = nullptr;
    record.connected = nullptr;
    record.dirty = false;
    pending_ = true;
}

bool JointSet::IsConnected(const Joint& joint) {
    const auto* record = static_cast<const JointRecord*>(joint.record_);
    return record != nullptr && record->constraint != nullptr;
}

Vector3 JointSet::ConnectedAnchor(const Joint& joint) {
    const auto* record = static_cast<const JointRecord*>(joint.record_);
    if (record == nullptr || !record->constraint) {
        return joint.worldAnchor();
    }
    btTransform frame = record->rest;
    if (record->connected != nullptr) {
        frame = ToBullet(PoseOf(record->connected->body->gameObject())) * frame;
    }
    return FromBullet(frame.getOrigin());
}

btTypedConstraint* JointSet::ConstraintOf(const Joint& joint) {
    const auto* record = static_cast<const JointRecord*>(joint.record_);
    return record != nullptr ? record->constraint.get() : nullptr;
}

}  // namespace sky::physics_detail
