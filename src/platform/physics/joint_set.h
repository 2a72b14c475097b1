#pragma once
// The joints of a Simulation and their Bullet constraints. Internal to the physics folder.
//
// A constraint points at the two btRigidBodies it joins, so it must leave the world before
// either of them does: the simulation calls DetachBody before a body's rigid object leaves
// the world or is replaced (a rebuild, a disable, a destroy), and BuildPending joins the
// bodies again, with the same rest pose (kept on the joint), once both are back. A joint to the
// world uses Bullet's shared fixed body, which never enters a world.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "platform/core/slot_list.h"
#include "platform/physics/joint.h"
#include "platform/scene/object.h"

namespace sky::physics_detail {

struct BodyRecord;

struct JointRecord {
    Joint* joint = nullptr;
    std::int32_t index = -1;  // in JointSet::records_
    ObjectId connectedId;     // the connected body of the last build attempt (empty: the world)
    JointDesc desc;           // of the last build
    btTransform rest = btTransform::getIdentity();  // the joint's rest pose, as built

    BodyRecord* body = nullptr;                     // while connected
    BodyRecord* connected = nullptr;                // while connected; null for the world
    std::unique_ptr<btTypedConstraint> constraint;  // in the world while set
    bool dirty = false;                             // connected, but built from old values
};

class JointSet {
public:
    explicit JointSet(btDiscreteDynamicsWorld& world) : world_(&world) {}
    ~JointSet();
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    void Register(Joint& joint);
    void Unregister(Joint& joint);
    // Notes joints whose fields changed since they were built (every step).
    void DetectChanges();
    // Removes the constraints of a body whose rigid object is about to leave the world.
    void DetachBody(const BodyRecord& body);
    // Builds, or builds again, every joint that is not connected or was edited, where both
    // bodies are in the world.
    void BuildPending();
    // Some joint was registered, detached or edited since the last BuildPending.
    bool pending() const { return pending_; }
    // Removes every constraint and forgets every joint (the simulation is going).
    void Clear();

    std::size_t connectedCount() const;

    static bool IsConnected(const Joint& joint);
    static Vector3 ConnectedAnchor(const Joint& joint);
    static btTypedConstraint* ConstraintOf(const Joint& joint);

private:
    bool Build(JointRecord& record);
    void Remove(JointRecord& record);

    btDiscreteDynamicsWorld* world_;
    OwningSlotList<JointRecord, SlotRemoval::SwapAndPop, MemberSlot<&JointRecord::index>> records_;
    bool pending_ = false;
};

}  // namespace sky::physics_detail
