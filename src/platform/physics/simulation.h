#pragma once
// The Bullet side of a PhysicsWorld. Internal to the physics folder: nothing outside it
// includes this header, so the game never sees a Bullet type.
//
// Layout: one ColliderSlot per registered collider and one BodyRecord per registered body.
// Bullet sees Proxies: a static collider is one proxy of its own; a body is one rigid proxy
// (its solid colliders, or its triggers when it has no solid ones) plus, when it has both,
// a follower proxy for its triggers that is moved with the body (Bullet decides contact
// response per object, so triggers must not share the solid body's object). A proxy with one
// collider holds its shape directly; with several, a compound whose child i is colliders[i].
//
// Before each step the authored fields of every collider and body are compared with what their
// Bullet objects were built from (they are plain members); poses, scales, offsets in a body and
// the chains up to a body are looked at only for transforms whose version changed since they
// were last read, so resting scenery costs a version compare.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/slot_list.h"
#include "platform/core/types.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_reports.h"
#include "platform/physics/joint_set.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace sky {

class Joint;
class Rigidbody;

namespace physics_detail {

struct BodyRecord;
struct ColliderSlot;

struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose&) const = default;
};

inline Pose PoseOf(const GameObject& object) {
    const Transform& transform = object.transform();
    return {transform.position(), transform.rotation()};
}

// What was last read of a transform's world values: its version taken just before the read.
// Reading leaves the values fresh, so an unchanged version means they are still the same.
struct SeenVersion {
    std::uint32_t version = 0;
    bool known = false;

    // Whether the transform changed since it was last seen; takes its version when it did.
    // The caller then reads a world value of it.
    bool Update(const Transform& transform) {
        if (!Changed(transform)) {
            return false;
        }
        version = transform.worldVersion();
        known = true;
        return true;
    }
    bool Changed(const Transform& transform) const {
        return !known || transform.worldVersion() != version;
    }
    void Forget() { known = false; }
};

struct Proxy {
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a body's rigid proxy
    std::unique_ptr<btCompoundShape> compound;  // null when the proxy has one collider
    std::vector<ColliderSlot*> colliders;       // null entries: left since the last rebuild
    BodyRecord* body = nullptr;                 // null for a static collider
    btTransform frameOffset = btTransform::getIdentity();  // Bullet pose = frame * frameOffset
    Pose frame;                                            // the frame last pushed to Bullet
    bool inWorld = false;
    bool movedSinceStep = true;  // added or moved since the last step began (read when not a
                                 // dynamic body)
};

// A link of the chain from a collider's object up to its body's object (or the root); a
// parent that differs from the next link means the hierarchy changed.
struct ChainLink {
    GameObject* object = nullptr;
    ObjectId id;
};

struct ColliderSlot {
    // Read for every contact after each step: kept together at the front.
    std::uint64_t serial = 0;
    BodyRecord* owner = nullptr;
    int layer = 0;
    bool trigger = false;
    ObjectId id;
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's own, read every step

    std::int32_t index = -1;  // in Simulation::slots_
    Proxy* proxy = nullptr;   // where the shape lives in Bullet; null while it has none
    std::vector<ChainLink> chain;
    // The collider's transform when its chain, scale and offset in its body were last
    // checked: a move up the chain or in the hierarchy changes its version.
    SeenVersion checked;
    SeenVersion staticFrameSeen;  // when its static proxy's frame was last compared

    // The values the shape was built from (with layer and trigger above).
    ShapeDesc desc;
    Vector3 center{0.0f};
    Vector3 scale{1.0f};
    std::unique_ptr<btTriangleMesh> triangles;        // data of a triangle-surface shape
    std::unique_ptr<btCollisionShape> shape;          // null: no usable shape
    bool builtOnBody = false;                         // a body's mesh collider uses the hull
    btTransform offset = btTransform::getIdentity();  // shape pose in its body's frame
    float volume = 0.0f;

    std::unique_ptr<Proxy> staticProxy;  // when it has no body
    bool staticAwake = false;  // its static proxy moved or is awake: the next step looks at it
    bool shapeDirty = true;
    bool ownerDirty = true;
    // A disabled collider keeps its shape, and its place in its body's proxies, out of the
    // Bullet world, so that enabling it again (a pooled object taken) rebuilds nothing.
    bool enabled = true;
};

struct BodyRecord {
    Rigidbody* body = nullptr;
    const Transform* transform = nullptr;  // the body's own, read every step
    ObjectId id;
    std::int32_t index = -1;  // in Simulation::bodies_
    std::vector<ColliderSlot*> colliders;
    Proxy rigid;
    std::unique_ptr<Proxy> follower;
    std::unique_ptr<btEmptyShape> emptyShape;

    // The values the Bullet body was built from.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool kinematic = false;
    bool gravity = true;
    bool hasCenterOfMass = false;
    Vector3 centerOfMass{0.0f};

    Pose written;                      // the pose last written back to the transform
    SeenVersion poseSeen;              // the transform when its pose was last compared
    SeenVersion depthSeen;             // the transform when depth was last worked out
    Vector3 velocityBeforeStep{0.0f};  // for the relative velocity of contact reports
    bool activeBeforeStep = false;
    bool dirty = true;
    // A disabled body keeps its Bullet objects out of the world until it is enabled again.
    bool enabled = true;
    int depth = 0;   // ancestors of the body's object, for the write-back order
    int joints = 0;  // constraints built on the body (either side), kept by the joint set

    btRigidBody* rigidBody() const { return static_cast<btRigidBody*>(rigid.object.get()); }
};

class Simulation {
public:
    Simulation();
    ~Simulation();

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    // Out of the Bullet world and back, keeping the built shapes and bodies: a disabled
    // collider or body touches nothing and is found by no query until it is enabled again.
    void Disable(Collider& collider);
    void Enable(Collider& collider);
    void Disable(Rigidbody& body);
    void Enable(Rigidbody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);

    static BodyRecord* RecordOf(const Rigidbody& body);

    void Step(float step);
    // Ownership and shape changes only (before queries).
    void FlushChanges();
    // Everything the step's sync does except forces (Physics::SyncTransforms).
    void SyncAll();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, std::uint32_t layerMask, bool hitTriggers);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                      std::uint32_t layerMask, bool hitTriggers);

    bool IsSleeping(const Rigidbody& body) const;
    void WakeUp(Rigidbody& body);

    // Enabled ones only: a disabled collider or body is kept but takes no part.
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    std::size_t connectedJointCount() const { return joints_.connectedCount(); }

private:
    void ApplyGravity();
    void DetectChanges();
    void CheckSlot(ColliderSlot& slot);
    void CheckBody(BodyRecord& record);
    void ResolveOwner(ColliderSlot& slot);
    bool ChainIntact(const ColliderSlot& slot) const;
    void BuildSlotShape(ColliderSlot& slot);
    void RebuildStatic(ColliderSlot& slot);
    void RebuildBody(BodyRecord& record);
    bool BuiltForEnabledColliders(const BodyRecord& record) const;
    void ReinsertStatic(ColliderSlot& slot);
    void ReinsertBody(BodyRecord& record);
    btCollisionShape* BuildProxyShape(Proxy& proxy, const std::vector<ColliderSlot*>& members,
                                      const btTransform& frameOffset, bool fixedOffset);
    void BuildRigidProxy(BodyRecord& record, const std::vector<ColliderSlot*>& members,
                         const Vector3& centerOfMass);
    void BuildFollowerProxy(BodyRecord& record, const std::vector<ColliderSlot*>& members);
    void AddProxy(Proxy& proxy, bool rigid);
    void RemoveProxy(Proxy& proxy);
    void DetachFromOwner(ColliderSlot& slot);
    // inStep: forces are applied, and Bullet's step updates the bounds of moving objects.
    void SyncPoses(bool inStep);
    void SyncBodyPose(BodyRecord& record, bool inStep);
    void WriteBack();
    void SortWriteOrder();
    btTransform SlotOffsetInBody(const ColliderSlot& slot, const BodyRecord& record) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    JointSet joints_;

    OwningSlotList<ColliderSlot, SlotRemoval::SwapAndPop, MemberSlot<&ColliderSlot::index>> slots_;
    OwningSlotList<BodyRecord, SlotRemoval::SwapAndPop, MemberSlot<&BodyRecord::index>> bodies_;
    // Dynamic bodies are written back parents first: writing a parent moves its children, so
    // a child written before its parent would be carried off its simulated pose.
    std::vector<BodyRecord*> writeOrder_;
    bool writeOrderStale_ = true;  // bodies came or went, or turned kinematic or simulated
    ContactReports reports_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool changed_ = true;  // some slot or body awaits a rebuild

    // Reused by queries so that they allocate nothing once warm.
    btAlignedObjectArray<const btDbvtNode*> nodeStack_;
    std::vector<Proxy*> queryProxies_;
    std::vector<ColliderSlot*> querySlots_;
    std::vector<Collider*> scratchColliders_;
};

// The proxy behind a Bullet object.
inline Proxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<Proxy*>(object->getUserPointer());
}

// The collider slot behind child `index` of a proxy (the index a contact or a ray reports),
// or null when it left.
inline ColliderSlot* SlotOf(const Proxy& proxy, int index) {
    if (proxy.compound == nullptr) {
        index = 0;
    }
    if (index < 0 || index >= static_cast<int>(proxy.colliders.size())) {
        return nullptr;
    }
    return proxy.colliders[static_cast<std::size_t>(index)];
}

inline btTransform ToBullet(const Pose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

}  // namespace physics_detail
}  // namespace sky
