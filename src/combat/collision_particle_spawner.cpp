/*
 * Answers the touch of a collider with the accepted tag by borrowing a pooled effect for the first
 * contact point and scheduling its return; a touch without contact points or an exhausted pool
 * shows nothing.
 */
#include "combat/collision_particle_spawner.h"

#include "platform/physics/collision.h"
#include "platform/scene/game_object.h"
#include "services/object_pooler.h"

namespace sky {
void CollisionParticleSpawner::OnCollisionEnter(Collision& collision) {
    if (collision.gameObject == nullptr || collision.gameObject->tag() != acceptedTag ||
        collision.contactCount() == 0) {
        return;
    }
    GameObject* effect = ObjectPooler::GetPoolObject(particlePoolKey, true,
                                                     collision.GetContact(0).point, kVectorZero);
    if (effect != nullptr) {
        ObjectPooler::AddPoolWithDelay(effect, returnDelay);
    }
}

}  // namespace sky
