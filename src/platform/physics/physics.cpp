/*
 * Static entry points for physics queries, which find the current world's PhysicsWorld on each
 * call and forward to it. The shorter overloads funnel into the fuller ones, where the trigger
 * setting is reduced to a plain bool. With no current world, queries report no hit or a count of
 * 0, and syncing does nothing.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

PhysicsWorld* CurrentPhysics() {
    World* world = World::Current();
    return world != nullptr ? &world->System<PhysicsWorld>() : nullptr;
}

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    // Only UseGlobal gets here by its break; the global flag is read at each call, so a change to
    // it affects the next query.
    return Physics::queriesHitTriggers;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = CurrentPhysics();
    // Without a world the && stops before the call, and hit keeps what the caller had in it.
    return physics != nullptr &&
           physics->Raycast(origin, direction, hit, maxDistance, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const Vector3& center, float radius, Collider** results, int capacity,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The capacity must be checked before the cast below: -1 as a std::size_t would become the
    // largest possible length, and the span would run far past the array.
    if (results == nullptr || capacity <= 0) {
        return 0;
    }
    return OverlapSphere(center, radius,
                         std::span<Collider*>(results, static_cast<std::size_t>(capacity)),
                         layerMask, triggers);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = CurrentPhysics();
    if (physics == nullptr) {
        return 0;
    }
    return physics->OverlapSphere(center, radius, results, layerMask, HitsTriggers(triggers));
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = CurrentPhysics()) {
        physics->SyncTransforms();
    }
}

Transform* RaycastHit::transform() const {
    // The reference is resolved on each call, so a null result gives a null transform instead of a
    // dereference.
    Collider* hitCollider = collider.Get();
    return hitCollider != nullptr ? &hitCollider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* hitCollider = collider.Get();
    return hitCollider != nullptr ? hitCollider->attachedRigidbody() : nullptr;
}

}  // namespace sky
