#include "platform/physics/simulation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/project_settings.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_factory.h"
#include "platform/physics/trigger_overlap.h"
#include "platform/scene/transform.h"

namespace sky::physics_detail {
namespace {

// Solid static scenery and a solid kinematic body pass through each other unreported (the
// rope end ignores the walls it is swept through); two kinematic bodies do meet, so that a
// kinematic probe reports the kinematic objects it knocks. Triggers have no contact response
// and meet both. Our records tell static from kinematic: Bullet flags every body without
// mass static, kinematic ones included.
bool SolidStaticMeetsSolidKinematic(const btCollisionObject& a, const Proxy& first,
                                    const btCollisionObject& b, const Proxy& second) {
    if (!a.hasContactResponse() || !b.hasContactResponse()) {
        return false;
    }
    const auto kinematic = [](const Proxy& proxy) {
        return proxy.body != nullptr && proxy.body->kinematic;
    };
    return (first.body == nullptr && kinematic(second)) ||
           (kinematic(first) && second.body == nullptr);
}

// Pairs Bullet looks at: layers that collide both ways (Bullet's group/mask test is two-way),
// at least one side with a body, never two parts of the same body, and never solid scenery
// against a solid kinematic body.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        const Proxy* first = ProxyOf(objectA);
        const Proxy* second = ProxyOf(objectB);
        if (first->body == nullptr && second->body == nullptr) {
            return false;
        }
        return first->body != second->body &&
               !SolidStaticMeetsSolidKinematic(*objectA, *first, *objectB, *second);
    }
};

// Bullet's damping scales velocity by (1 - d) per second; a drag of k slows a body by e^-k
// per second, as the continuous form of v' = -k v.
float DampingOf(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

constexpr float kMinimumMass = 1e-4f;

bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// A child collider's offset in its body is worked out from world poses, so it wobbles in the
// last bits while the body moves and turns; only a real move within the body counts.
bool NearlySameTransform(const btTransform& a, const btTransform& b) {
    constexpr btScalar kDistance = 1e-4f;  // world units
    constexpr btScalar kBasis = 1e-5f;     // per matrix element
    if ((a.getOrigin() - b.getOrigin()).length2() > kDistance * kDistance) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        const btVector3 difference = (a.getBasis()[row] - b.getBasis()[row]).absolute();
        if (difference.x() > kBasis || difference.y() > kBasis || difference.z() > kBasis) {
            return false;
        }
    }
    return true;
}

// Bullet's allocations go through our free lists from the first object on.
std::unique_ptr<btDefaultCollisionConfiguration> NewConfiguration() {
    InstallBulletMemory();
    return std::make_unique<btDefaultCollisionConfiguration>();
}

// A kinematic or static object that did not move since the last step (nor entered the world)
// rests through this one: Bullet then leaves its bounds and velocity alone and skips its pairs
// with other resting objects, whose contacts stay as they were. One that moved is awake for the
// step, so that it meets resting objects, and a kinematic one wakes the bodies it touches.
void RestUnlessMoved(btCollisionObject& object, bool moved) {
    const int state = moved ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    if (object.getActivationState() == state) {
        return;
    }
    object.forceActivationState(state);
    if (auto* rigid = btRigidBody::upcast(&object); rigid != nullptr && !moved) {
        rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

}  // namespace

Simulation::Simulation()
    : configuration_(NewConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      joints_(*world_) {
    gravity_ = Physics::gravity;
    world_->setGravity(ToBullet(gravity_));
    // Static objects only move when their transform does; the sync updates their bounds then.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_->setNearCallback(TriggerAwareNearCallback);
}

Simulation::~Simulation() {
    // Bullet objects leave the world before the world goes, constraints before their bodies.
    joints_.Clear();
    for (auto& slot : slots_) {
        if (slot->staticProxy) {
            RemoveProxy(*slot->staticProxy);
        }
        slot->collider->slot_ = nullptr;
        slot->collider->physics_ = nullptr;
    }
    for (auto& record : bodies_) {
        RemoveProxy(record->rigid);
        if (record->follower) {
            RemoveProxy(*record->follower);
        }
        record->body->record_ = nullptr;
        record->body->physics_ = nullptr;
    }
    slots_.Clear();
    bodies_.Clear();
}

// ---- registration ----

void Simulation::Register(Collider& collider) {
    if (collider.slot_ != nullptr) {
        return;
    }
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->transform = &collider.transform();
    slot->id = collider.id();
    slot->serial = collider.serial();
    collider.slot_ = slot.get();
    slots_.Add(std::move(slot));
    changed_ = true;
}

void Simulation::Unregister(Collider& collider) {
    auto* slot = static_cast<ColliderSlot*>(collider.slot_);
    if (slot == nullptr) {
        return;
    }
    reports_.Forget(slot->serial);
    DetachFromOwner(*slot);
    if (slot->staticProxy) {
        RemoveProxy(*slot->staticProxy);
    }
    collider.slot_ = nullptr;
    slots_.Remove(*slot);
}

void Simulation::MarkChanged(Collider& collider) {
    if (auto* slot = static_cast<ColliderSlot*>(collider.slot_)) {
        slot->shapeDirty = true;
        changed_ = true;
    }
}

void Simulation::Register(Rigidbody& body) {
    if (body.record_ != nullptr) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    record->body = &body;
    record->transform = &body.transform();
    record->id = body.id();
    body.record_ = record.get();
    bodies_.Add(std::move(record));
    writeOrderStale_ = true;
    // Colliders below the body may now belong to it.
    scratchColliders_.clear();
    body.gameObject().GetComponentsInChildren<Collider>(scratchColliders_);
    for (Collider* collider : scratchColliders_) {
        if (auto* slot = static_cast<ColliderSlot*>(collider->slot_)) {
            slot->ownerDirty = true;
        }
    }
    changed_ = true;
}

void Simulation::Unregister(Rigidbody& body) {
    auto* record = static_cast<BodyRecord*>(body.record_);
    if (record == nullptr) {
        return;
    }
    RemoveProxy(record->rigid);
    if (record->follower) {
        RemoveProxy(*record->follower);
    }
    for (ColliderSlot* slot : record->colliders) {
        slot->owner = nullptr;
        slot->proxy = nullptr;
        slot->ownerDirty = true;
    }
    body.record_ = nullptr;
    bodies_.Remove(*record);
    writeOrderStale_ = true;
    changed_ = true;
}

void Simulation::Register(Joint& joint) {
    joints_.Register(joint);
    changed_ = true;
}

void Simulation::Unregister(Joint& joint) {
    joints_.Unregister(joint);
}

BodyRecord* Simulation::RecordOf(const Rigidbody& body) {
    return static_cast<BodyRecord*>(body.record_);
}

void Simulation::MarkChanged(Rigidbody& body) {
    if (auto* record = static_cast<BodyRecord*>(body.record_)) {
        record->dirty = true;
        changed_ = true;
    }
}

void Simulation::Disable(Collider& collider) {
    auto* slot = static_cast<ColliderSlot*>(collider.slot_);
    if (slot == nullptr || !slot->enabled) {
        return;
    }
    reports_.Forget(slot->serial);
    slot->enabled = false;
    if (slot->owner != nullptr) {
        // The body's proxies hold the shape: they leave the world, and the next flush puts
        // them back, rebuilt without it when the body stays enabled.
        RemoveProxy(slot->owner->rigid);
        if (slot->owner->follower) {
            RemoveProxy(*slot->owner->follower);
        }
    } else if (slot->staticProxy) {
        RemoveProxy(*slot->staticProxy);
    }
    changed_ = true;
}

void Simulation::Enable(Collider& collider) {
    auto* slot = static_cast<ColliderSlot*>(collider.slot_);
    if (slot == nullptr || slot->enabled) {
        return;
    }
    slot->enabled = true;
    // Its body may have been disabled meanwhile; what changed while it was disabled (shape,
    // scale, layer, parent) is seen now.
    if (slot->owner != nullptr && !slot->owner->enabled) {
        slot->ownerDirty = true;
    } else if (slot->owner != nullptr && slot->proxy == nullptr) {
        // Its body was rebuilt without it meanwhile.
        slot->owner->dirty = true;
    }
    CheckSlot(*slot);
    changed_ = true;
}

void Simulation::Disable(Rigidbody& body) {
    auto* record = static_cast<BodyRecord*>(body.record_);
    if (record == nullptr || !record->enabled) {
        return;
    }
    record->enabled = false;
    RemoveProxy(record->rigid);
    if (record->follower) {
        RemoveProxy(*record->follower);
    }
    // Its enabled colliders belong to another body or become static; disabled ones stay
    // with it, so that a pooled object enabled again finds everything as it was.
    for (ColliderSlot* slot : record->colliders) {
        if (slot->enabled) {
            slot->ownerDirty = true;
        }
    }
    changed_ = true;
}

void Simulation::Enable(Rigidbody& body) {
    auto* record = static_cast<BodyRecord*>(body.record_);
    if (record == nullptr || record->enabled) {
        return;
    }
    record->enabled = true;
    record->depth = -1;
    CheckBody(*record);
    // Colliders below the body may belong to it again.
    scratchColliders_.clear();
    body.gameObject().GetComponentsInChildren<Collider>(scratchColliders_);
    for (Collider* collider : scratchColliders_) {
        if (auto* slot = static_cast<ColliderSlot*>(collider->slot_)) {
            slot->ownerDirty = slot->ownerDirty || slot->owner != record;
        }
    }
    changed_ = true;
}

std::size_t Simulation::colliderCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(),
                                                  [](const auto& slot) { return slot->enabled; }));
}

std::size_t Simulation::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(
        bodies_.begin(), bodies_.end(), [](const auto& record) { return record->enabled; }));
}

void Simulation::DetachFromOwner(ColliderSlot& slot) {
    BodyRecord* owner = slot.owner;
    if (owner == nullptr) {
        return;
    }
    // The body's Bullet objects may hold the slot's shape: they leave the world until the
    // body is rebuilt.
    RemoveProxy(owner->rigid);
    if (owner->follower) {
        RemoveProxy(*owner->follower);
    }
    if (slot.proxy != nullptr) {
        std::replace(slot.proxy->colliders.begin(), slot.proxy->colliders.end(), &slot,
                     static_cast<ColliderSlot*>(nullptr));
    }
    auto& list = owner->colliders;
    list.erase(std::remove(list.begin(), list.end(), &slot), list.end());
    owner->dirty = true;
    changed_ = true;
    slot.owner = nullptr;
    slot.proxy = nullptr;
}

// ---- change detection ----

void Simulation::DetectChanges() {
    // Disabled ones are checked when they are enabled again.
    for (auto& slot : slots_) {
        if (slot->enabled) {
            CheckSlot(*slot);
        }
    }
    for (auto& record : bodies_) {
        if (record->enabled) {
            CheckBody(*record);
        }
    }
    joints_.DetectChanges();
}

bool Simulation::ChainIntact(const ColliderSlot& slot) const {
    if (slot.chain.empty()) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < slot.chain.size(); ++i) {
        const GameObject* parent = slot.chain[i].object->parent();
        if (parent != slot.chain[i + 1].object || parent->id() != slot.chain[i + 1].id) {
            return false;
        }
    }
    // Without a body the chain runs to the root, which must still be one.
    return slot.owner != nullptr || slot.chain.back().object->parent() == nullptr;
}

// The authored fields are read every time (they are plain members, written from data, by
// operations and by the inspector); what depends on the world pose only when the collider's
// transform changed: every move of its object, of an ancestor or in the hierarchy does.
void Simulation::CheckSlot(ColliderSlot& slot) {
    const Collider& collider = *slot.collider;
    const bool moved = slot.checked.Update(*slot.transform);
    const Vector3 scale = moved ? slot.transform->lossyScale() : slot.scale;
    if (moved && !slot.ownerDirty && !ChainIntact(slot)) {
        slot.ownerDirty = true;
        changed_ = true;
    }
    if (slot.shapeDirty) {
        return;
    }
    if (collider.DescribeShape() != slot.desc || collider.center != slot.center ||
        collider.isTrigger != slot.trigger || collider.gameObject().layer() != slot.layer ||
        scale != slot.scale) {
        slot.shapeDirty = true;
        changed_ = true;
        return;
    }
    // A collider on a child of its body's object may move within the body.
    if (moved && slot.owner != nullptr && slot.proxy != nullptr &&
        &collider.gameObject() != &slot.owner->body->gameObject() &&
        !NearlySameTransform(SlotOffsetInBody(slot, *slot.owner), slot.offset)) {
        slot.owner->dirty = true;
        changed_ = true;
    }
}

void Simulation::CheckBody(BodyRecord& record) {
    const Rigidbody& body = *record.body;
    if (body.mass != record.mass || body.drag != record.drag ||
        body.angularDrag != record.angularDrag || body.isKinematic != record.kinematic ||
        body.useGravity != record.gravity || body.hasCenterOfMass_ != record.hasCenterOfMass ||
        (body.hasCenterOfMass_ && body.centerOfMass_ != record.centerOfMass)) {
        record.dirty = true;
        changed_ = true;
    }
}

// ---- rebuilding ----

void Simulation::FlushChanges() {
    if (!changed_ && !joints_.pending()) {
        return;
    }
    changed_ = false;
    // A disabled collider keeps its owner until it is enabled again.
    for (auto& slot : slots_) {
        if (slot->ownerDirty && slot->enabled) {
            ResolveOwner(*slot);
        }
    }
    for (auto& slot : slots_) {
        if (!slot->enabled) {
            continue;
        }
        if (!slot->shapeDirty) {
            if (slot->owner == nullptr && slot->staticProxy && !slot->staticProxy->inWorld) {
                ReinsertStatic(*slot);
            }
            continue;
        }
        if (slot->owner != nullptr) {
            slot->owner->dirty = true;
        } else {
            RebuildStatic(*slot);
        }
    }
    for (auto& record : bodies_) {
        if (!record->enabled) {
            continue;
        }
        if (record->dirty || (!record->rigid.inWorld && !BuiltForEnabledColliders(*record))) {
            RebuildBody(*record);
        } else if (!record->rigid.inWorld) {
            ReinsertBody(*record);
        }
    }
    // Last: the constraints need their bodies' new Bullet objects.
    joints_.BuildPending();
}

void Simulation::ResolveOwner(ColliderSlot& slot) {
    slot.ownerDirty = false;
    slot.chain.clear();
    BodyRecord* found = nullptr;
    for (GameObject* object = &slot.collider->gameObject(); object != nullptr;
         object = object->parent()) {
        slot.chain.push_back({object, object->id()});
        const Rigidbody* body = object->GetComponent<Rigidbody>();
        if (body != nullptr && body->record_ != nullptr &&
            static_cast<const BodyRecord*>(body->record_)->enabled) {
            found = static_cast<BodyRecord*>(body->record_);
            break;
        }
    }
    if (found == slot.owner) {
        return;
    }
    DetachFromOwner(slot);
    slot.owner = found;
    if (found != nullptr) {
        if (slot.staticProxy) {
            RemoveProxy(*slot.staticProxy);
            slot.staticProxy.reset();
        }
        slot.proxy = nullptr;
        found->colliders.push_back(&slot);
        found->dirty = true;
    } else {
        slot.shapeDirty = true;
    }
}

void Simulation::BuildSlotShape(ColliderSlot& slot) {
    const Collider& collider = *slot.collider;
    slot.desc = collider.DescribeShape();
    slot.center = collider.center;
    slot.trigger = collider.isTrigger;
    slot.layer = collider.gameObject().layer();
    slot.scale = collider.transform().lossyScale();
    slot.builtOnBody = slot.owner != nullptr;
    BuiltShape built = BuildShape(slot.desc, slot.scale, slot.builtOnBody);
    slot.shape = std::move(built.shape);
    slot.triangles = std::move(built.triangles);
    slot.volume = built.volume;
    slot.shapeDirty = false;
}

void Simulation::RebuildStatic(ColliderSlot& slot) {
    if (slot.staticProxy) {
        RemoveProxy(*slot.staticProxy);
    }
    slot.proxy = nullptr;
    BuildSlotShape(slot);
    if (slot.shape == nullptr) {
        slot.staticProxy.reset();
        return;
    }
    if (!slot.staticProxy) {
        slot.staticProxy = std::make_unique<Proxy>();
    }
    Proxy& proxy = *slot.staticProxy;
    proxy.colliders.assign(1, &slot);
    proxy.compound.reset();
    proxy.body = nullptr;
    proxy.frameOffset =
        btTransform(btQuaternion::getIdentity(), ToBullet(slot.scale * slot.center));
    proxy.object = std::make_unique<btCollisionObject>();
    proxy.object->setCollisionShape(slot.shape.get());
    proxy.object->setUserPointer(&proxy);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (slot.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    proxy.object->setCollisionFlags(flags);
    proxy.frame = PoseOf(slot.collider->gameObject());
    slot.staticFrameSeen.Forget();
    proxy.object->setWorldTransform(ToBullet(proxy.frame) * proxy.frameOffset);
    // Static objects rest like Bullet's own static bodies, so that pairs of two resting
    // objects are skipped.
    proxy.object->setActivationState(ISLAND_SLEEPING);
    AddProxy(proxy, false);
    slot.proxy = &proxy;
}

btTransform Simulation::SlotOffsetInBody(const ColliderSlot& slot, const BodyRecord& record) const {
    const GameObject& object = slot.collider->gameObject();
    const Vector3 scaledCenter = slot.scale * slot.center;
    if (&object == &record.body->gameObject()) {
        return btTransform(btQuaternion::getIdentity(), ToBullet(scaledCenter));
    }
    const Pose frame = PoseOf(record.body->gameObject());
    const Pose own = PoseOf(object);
    const Pose shape{own.position + own.rotation * scaledCenter, own.rotation};
    return ToBullet(frame).inverse() * ToBullet(shape);
}

void Simulation::RebuildBody(BodyRecord& record) {
    record.dirty = false;
    RemoveProxy(record.rigid);
    if (record.follower) {
        RemoveProxy(*record.follower);
    }
    Rigidbody& body = *record.body;
    // A body that turns kinematic stops; the velocity it then holds (zero, or one set since) is
    // the one it starts with when it turns dynamic again.
    if (body.isKinematic && !record.kinematic && record.rigidBody() != nullptr &&
        !body.velocityChanged_) {
        body.velocity_ = Vector3(0.0f);
        body.angularVelocity_ = Vector3(0.0f);
    }
    record.mass = body.mass;
    record.drag = body.drag;
    record.angularDrag = body.angularDrag;
    // Only simulated bodies are written back.
    writeOrderStale_ = writeOrderStale_ || record.kinematic != body.isKinematic;
    record.kinematic = body.isKinematic;
    record.gravity = body.useGravity;
    record.hasCenterOfMass = body.hasCenterOfMass_;
    record.centerOfMass = body.centerOfMass_;

    std::sort(record.colliders.begin(), record.colliders.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    std::vector<ColliderSlot*> solids;
    std::vector<ColliderSlot*> triggers;
    for (ColliderSlot* slot : record.colliders) {
        slot->proxy = nullptr;
        if (!slot->enabled) {
            continue;
        }
        if (slot->shapeDirty || slot->builtOnBody != true) {
            BuildSlotShape(*slot);
        }
        if (slot->shape == nullptr) {
            continue;
        }
        slot->offset = SlotOffsetInBody(*slot, record);
        (slot->trigger ? triggers : solids).push_back(slot);
    }
    // Triggers ride on the rigid object only when there is nothing solid.
    const std::vector<ColliderSlot*>& rigidMembers = solids.empty() ? triggers : solids;

    const Vector3 bodyScale = body.transform().lossyScale();
    Vector3 centerOfMass(0.0f);
    if (body.hasCenterOfMass_) {
        centerOfMass = body.centerOfMass_ * bodyScale;
    } else {
        float total = 0.0f;
        for (const ColliderSlot* slot : rigidMembers) {
            centerOfMass += FromBullet(slot->offset.getOrigin()) * slot->volume;
            total += slot->volume;
        }
        centerOfMass = total > 0.0f ? centerOfMass / total : Vector3(0.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        body.autoCenterOfMass_[axis] =
            bodyScale[axis] != 0.0f ? centerOfMass[axis] / bodyScale[axis] : 0.0f;
    }
    if (body.hasCenterOfMass_) {
        body.autoCenterOfMass_ = body.centerOfMass_;
    }

    BuildRigidProxy(record, rigidMembers, centerOfMass);
    if (!solids.empty() && !triggers.empty()) {
        if (!record.follower) {
            record.follower = std::make_unique<Proxy>();
        }
        BuildFollowerProxy(record, triggers);
    } else {
        record.follower.reset();
    }
}

// Whether the body's proxies hold exactly its enabled colliders that have a shape, so that
// putting them back into the world needs no rebuild.
bool Simulation::BuiltForEnabledColliders(const BodyRecord& record) const {
    if (record.rigidBody() == nullptr) {
        return false;
    }
    return std::all_of(record.colliders.begin(), record.colliders.end(),
                       [](const ColliderSlot* slot) {
                           const bool wanted = slot->enabled && slot->shape != nullptr;
                           return wanted == (slot->proxy != nullptr);
                       });
}

void Simulation::ReinsertStatic(ColliderSlot& slot) {
    Proxy& proxy = *slot.staticProxy;
    proxy.frame = PoseOf(slot.collider->gameObject());
    slot.staticFrameSeen.Forget();
    proxy.object->setWorldTransform(ToBullet(proxy.frame) * proxy.frameOffset);
    proxy.object->setActivationState(ISLAND_SLEEPING);
    AddProxy(proxy, false);
}

// The body's Bullet objects back in the world at the object's pose, in the state a rebuilt
// body starts in: the velocity the component holds, no forces, awake.
void Simulation::ReinsertBody(BodyRecord& record) {
    btRigidBody& rigid = *record.rigidBody();
    Rigidbody& body = *record.body;
    Proxy& proxy = record.rigid;
    proxy.frame = PoseOf(body.gameObject());
    const btTransform pose = ToBullet(proxy.frame) * proxy.frameOffset;
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    rigid.clearForces();
    rigid.setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    if (record.kinematic) {
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        rigid.setLinearVelocity(ToBullet(body.velocity_));
        rigid.setAngularVelocity(ToBullet(body.angularVelocity_));
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
    body.velocityChanged_ = false;
    record.written = proxy.frame;
    record.poseSeen.Forget();
    AddProxy(proxy, true);
    if (record.follower) {
        Proxy& follower = *record.follower;
        follower.frame = proxy.frame;
        follower.object->setWorldTransform(ToBullet(follower.frame) * follower.frameOffset);
        AddProxy(follower, false);
    }
}

btCollisionShape* Simulation::BuildProxyShape(Proxy& proxy,
                                              const std::vector<ColliderSlot*>& members,
                                              const btTransform& frameOffset, bool fixedOffset) {
    proxy.colliders = members;
    proxy.compound.reset();
    for (ColliderSlot* slot : members) {
        slot->proxy = &proxy;
    }
    // One collider whose pose is the proxy's own needs no compound. A rigid proxy's pose is
    // fixed at its centre of mass; a follower takes its single collider's pose.
    if (members.size() == 1 && (!fixedOffset || SameTransform(members[0]->offset, frameOffset))) {
        proxy.frameOffset = fixedOffset ? frameOffset : members[0]->offset;
        return members[0]->shape.get();
    }
    proxy.frameOffset = frameOffset;
    // No child tree: the compounds are small, and Bullet's tree walks allocate per query.
    proxy.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(members.size()));
    const btTransform toChild = frameOffset.inverse();
    for (ColliderSlot* slot : members) {
        proxy.compound->addChildShape(toChild * slot->offset, slot->shape.get());
    }
    return proxy.compound.get();
}

void Simulation::BuildRigidProxy(BodyRecord& record, const std::vector<ColliderSlot*>& members,
                                 const Vector3& centerOfMass) {
    Proxy& proxy = record.rigid;
    proxy.body = &record;
    const btTransform comOffset(btQuaternion::getIdentity(), ToBullet(centerOfMass));
    btCollisionShape* shape = nullptr;
    if (members.empty()) {
        // A body without colliders still falls and moves; it touches nothing.
        proxy.colliders.clear();
        proxy.compound.reset();
        proxy.frameOffset = comOffset;
        if (!record.emptyShape) {
            record.emptyShape = std::make_unique<btEmptyShape>();
        }
        shape = record.emptyShape.get();
    } else {
        // A kinematic body has no inertia to keep about its centre of mass: a single collider
        // turned within it is placed as it is, which spares Bullet a compound around it. Its
        // origin stays the centre of mass, where Bullet takes a kinematic body's velocity.
        const bool placedAsItIs = record.kinematic && members.size() == 1 &&
                                  members[0]->offset.getOrigin() == comOffset.getOrigin();
        shape = BuildProxyShape(proxy, members, comOffset, !placedAsItIs);
    }

    const float mass = record.kinematic ? 0.0f : std::max(record.mass, kMinimumMass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f && !members.empty()) {
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = DampingOf(record.drag);
    info.m_angularDamping = DampingOf(record.angularDrag);
    auto rigid = std::make_unique<btRigidBody>(info);
    int flags = rigid->getCollisionFlags();
    if (record.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (!members.empty() && members.front()->trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    rigid->setCollisionFlags(flags);
    if (record.kinematic) {
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!record.gravity) {
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    proxy.frame = PoseOf(record.body->gameObject());
    const btTransform pose = ToBullet(proxy.frame) * proxy.frameOffset;
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    if (!record.kinematic) {
        rigid->setLinearVelocity(ToBullet(record.body->velocity_));
        rigid->setAngularVelocity(ToBullet(record.body->angularVelocity_));
    }
    rigid->setUserPointer(&proxy);
    record.body->velocityChanged_ = false;
    record.written = proxy.frame;
    record.poseSeen.Forget();
    proxy.object = std::move(rigid);
    AddProxy(proxy, true);
}

void Simulation::BuildFollowerProxy(BodyRecord& record, const std::vector<ColliderSlot*>& members) {
    Proxy& proxy = *record.follower;
    proxy.body = &record;
    btCollisionShape* shape = BuildProxyShape(proxy, members, btTransform::getIdentity(), false);
    proxy.object = std::make_unique<btCollisionObject>();
    proxy.object->setCollisionShape(shape);
    proxy.object->setUserPointer(&proxy);
    proxy.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    proxy.object->setActivationState(DISABLE_DEACTIVATION);
    proxy.frame = PoseOf(record.body->gameObject());
    record.poseSeen.Forget();
    proxy.object->setWorldTransform(ToBullet(proxy.frame) * proxy.frameOffset);
    AddProxy(proxy, false);
}

void Simulation::AddProxy(Proxy& proxy, bool rigid) {
    const ProjectSettings& settings = ProjectSettings::Get();
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (const ColliderSlot* slot : proxy.colliders) {
        group |= 1u << slot->layer;
        mask |= settings.collisionMask[static_cast<std::size_t>(slot->layer)];
    }
    if (rigid) {
        world_->addRigidBody(static_cast<btRigidBody*>(proxy.object.get()), static_cast<int>(group),
                             static_cast<int>(mask));
    } else {
        world_->addCollisionObject(proxy.object.get(), static_cast<int>(group),
                                   static_cast<int>(mask));
    }
    proxy.inWorld = true;
    proxy.movedSinceStep = true;
}

void Simulation::RemoveProxy(Proxy& proxy) {
    if (proxy.body != nullptr && &proxy == &proxy.body->rigid) {
        joints_.DetachBody(*proxy.body);
    }
    if (!proxy.inWorld) {
        return;
    }
    if (auto* rigid = btRigidBody::upcast(proxy.object.get())) {
        world_->removeRigidBody(rigid);
    } else {
        world_->removeCollisionObject(proxy.object.get());
    }
    proxy.inWorld = false;
}

// ---- the step ----

void Simulation::ApplyGravity() {
    if (Physics::gravity == gravity_) {
        return;
    }
    gravity_ = Physics::gravity;
    world_->setGravity(ToBullet(gravity_));
    // Bullet leaves resting bodies alone; they get the new gravity too.
    for (auto& record : bodies_) {
        btRigidBody* rigid = record->rigidBody();
        if (rigid != nullptr && !record->kinematic && record->gravity) {
            rigid->setGravity(ToBullet(gravity_));
        }
    }
}

void Simulation::SyncAll() {
    DetectChanges();
    FlushChanges();
    SyncPoses(false);
}

void Simulation::SyncPoses(bool inStep) {
    for (auto& slot : slots_) {
        if (slot->owner != nullptr) {
            continue;
        }
        const bool moved = slot->staticFrameSeen.Changed(*slot->transform);
        if ((!moved && !slot->staticAwake) || !slot->staticProxy || !slot->staticProxy->inWorld) {
            continue;
        }
        Proxy& proxy = *slot->staticProxy;
        if (moved) {
            slot->staticFrameSeen.Update(*slot->transform);
            const Pose pose = PoseOf(slot->collider->gameObject());
            if (pose != proxy.frame) {
                proxy.frame = pose;
                proxy.object->setWorldTransform(ToBullet(pose) * proxy.frameOffset);
                world_->updateSingleAabb(proxy.object.get());
                proxy.movedSinceStep = true;
            }
        }
        if (inStep) {
            RestUnlessMoved(*proxy.object, proxy.movedSinceStep);
            // Awake for this step: put back to rest at the next unless it moves again.
            slot->staticAwake = proxy.movedSinceStep;
            proxy.movedSinceStep = false;
        } else {
            slot->staticAwake = slot->staticAwake || proxy.movedSinceStep;
        }
    }
    for (auto& record : bodies_) {
        SyncBodyPose(*record, inStep);
    }
}

void Simulation::SyncBodyPose(BodyRecord& record, bool inStep) {
    btRigidBody* rigid = record.rigidBody();
    if (rigid == nullptr || !record.rigid.inWorld) {
        return;
    }
    Rigidbody& body = *record.body;
    // An unchanged transform holds the pose last compared: the frames and the written pose
    // already match it (whoever sets them otherwise forgets the version).
    const bool changed = record.poseSeen.Update(*record.transform);
    const Pose pose = changed ? PoseOf(body.gameObject()) : record.rigid.frame;
    if (record.kinematic) {
        if (changed && pose != record.rigid.frame) {
            record.rigid.frame = pose;
            rigid->setWorldTransform(ToBullet(pose) * record.rigid.frameOffset);
            record.rigid.movedSinceStep = true;
            // Inside a step Bullet updates the bounds of moving objects itself.
            if (!inStep) {
                world_->updateSingleAabb(rigid);
            }
        }
        if (inStep) {
            RestUnlessMoved(*rigid, record.rigid.movedSinceStep);
            record.rigid.movedSinceStep = false;
        }
        body.velocityChanged_ = false;
        body.pendingForce_ = Vector3(0.0f);
    } else {
        if (changed && pose != record.written) {
            // Moved by its transform since the last write-back: a teleport.
            const btTransform moved = ToBullet(pose) * record.rigid.frameOffset;
            rigid->setWorldTransform(moved);
            rigid->setInterpolationWorldTransform(moved);
            rigid->activate(true);
            if (!inStep) {
                world_->updateSingleAabb(rigid);
            }
            record.written = pose;
        }
        record.rigid.frame = pose;
        if (body.velocityChanged_) {
            rigid->setLinearVelocity(ToBullet(body.velocity_));
            rigid->setAngularVelocity(ToBullet(body.angularVelocity_));
            rigid->activate(true);
            body.velocityChanged_ = false;
        }
        if (inStep && body.pendingForce_ != Vector3(0.0f)) {
            rigid->applyCentralForce(ToBullet(body.pendingForce_));
            rigid->activate(true);
            body.pendingForce_ = Vector3(0.0f);
        }
        record.velocityBeforeStep = body.velocity_;
        record.activeBeforeStep = rigid->isActive();
    }
    if (record.follower && record.follower->inWorld) {
        Proxy& follower = *record.follower;
        if (changed && pose != follower.frame) {
            follower.frame = pose;
            follower.object->setWorldTransform(ToBullet(pose) * follower.frameOffset);
            follower.movedSinceStep = true;
            if (!inStep) {
                world_->updateSingleAabb(follower.object.get());
            }
        }
        if (inStep) {
            RestUnlessMoved(*follower.object, follower.movedSinceStep);
            follower.movedSinceStep = false;
        }
    }
}

void Simulation::SortWriteOrder() {
    bool sorted = !writeOrderStale_;
    if (writeOrderStale_) {
        writeOrder_.clear();
        for (auto& record : bodies_) {
            if (!record->kinematic) {
                writeOrder_.push_back(record.get());
            }
        }
        writeOrderStale_ = false;
    }
    // Objects may have been moved in the hierarchy since the last step, which changes their
    // transforms' versions. Disabled bodies are not written back; enabling one marks its depth
    // unknown.
    for (BodyRecord* record : writeOrder_) {
        if (!record->enabled) {
            continue;
        }
        const Transform& transform = *record->transform;
        if (!record->depthSeen.Update(transform) && record->depth >= 0) {
            continue;
        }
        (void)transform.rotation();  // fresh again, so that the next move changes the version
        int depth = 0;
        for (const GameObject* object = record->body->gameObject().parent(); object != nullptr;
             object = object->parent()) {
            ++depth;
        }
        sorted = sorted && depth == record->depth;
        record->depth = depth;
    }
    if (!sorted) {
        std::sort(writeOrder_.begin(), writeOrder_.end(),
                  [](const BodyRecord* a, const BodyRecord* b) {
                      return a->depth != b->depth ? a->depth < b->depth : a->index < b->index;
                  });
    }
}

void Simulation::WriteBack() {
    SortWriteOrder();
    for (BodyRecord* record : writeOrder_) {
        btRigidBody* rigid = record->rigidBody();
        if (record->kinematic || rigid == nullptr || !record->rigid.inWorld) {
            continue;
        }
        Rigidbody& body = *record->body;
        body.velocity_ = FromBullet(rigid->getLinearVelocity());
        body.angularVelocity_ = FromBullet(rigid->getAngularVelocity());
        // A body that rested through the whole step did not move.
        if (!record->activeBeforeStep && !rigid->isActive()) {
            continue;
        }
        const btTransform frame = rigid->getWorldTransform() * record->rigid.frameOffset.inverse();
        Transform& transform = body.transform();
        transform.SetPosition(FromBullet(frame.getOrigin()));
        transform.SetRotation(FromBullet(frame.getRotation()));
        // Read back what the transform holds, so that rounding through a parent is not taken
        // for a move by the game.
        record->written = PoseOf(body.gameObject());
        record->rigid.frame = record->written;
        record->poseSeen.Forget();
    }
}

void Simulation::Step(float step) {
    ApplyGravity();
    DetectChanges();
    FlushChanges();
    SyncPoses(true);
    world_->stepSimulation(step, 0, step);
    WriteBack();
    reports_.Collect(*dispatcher_);
    reports_.Dispatch();
}

bool Simulation::IsSleeping(const Rigidbody& body) const {
    const auto* record = static_cast<const BodyRecord*>(body.record_);
    if (record == nullptr || record->rigidBody() == nullptr || !record->enabled) {
        return false;
    }
    // A kinematic body rests between moves without falling asleep.
    return !record->kinematic && record->rigidBody()->getActivationState() == ISLAND_SLEEPING;
}

void Simulation::WakeUp(Rigidbody& body) {
    auto* record = static_cast<BodyRecord*>(body.record_);
    if (record != nullptr && record->rigidBody() != nullptr && record->enabled &&
        !record->kinematic) {
        record->rigidBody()->activate(true);
    }
}

}  // namespace sky::physics_detail
