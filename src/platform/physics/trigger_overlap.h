#pragma once
// Trigger pairs between two convex shapes ask Bullet only whether the shapes overlap.
// Internal to the physics folder.
//
// A trigger needs to know whether it overlaps the other collider in this step, not where or how
// deep: such a pair gets a boolean GJK test in place of Bullet's contact generation (GJK plus
// the penetration-depth solver), and its manifold holds one point of negative distance while
// the shapes overlap (their margins included), none otherwise. Nothing is carried over from
// earlier steps, so an overlap ends in the step the shapes part. Pairs with a closed form of
// their own (sphere and box against sphere or box), compound or concave shapes, and solid pairs
// go through Bullet as usual.
#include <btBulletDynamicsCommon.h>

namespace sky::physics_detail {

// A near callback for Bullet's dispatcher.
void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info);

}  // namespace sky::physics_detail
