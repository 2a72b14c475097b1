#include "platform/physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace sky::physics_detail {
namespace {

bool IsSphereOrBox(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
}

// Pairs that only need to know whether they overlap, and that Bullet would otherwise send
// through its general convex contact generation.
bool TakesOverlapTest(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.hasContactResponse() && b.hasContactResponse()) {
        return false;
    }
    const btCollisionShape& shapeA = *a.getCollisionShape();
    const btCollisionShape& shapeB = *b.getCollisionShape();
    return shapeA.isConvex() && shapeB.isConvex() &&
           !(IsSphereOrBox(shapeA) && IsSphereOrBox(shapeB));
}

enum class Overlap { Yes, No, Unknown };

Overlap TestOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
    // GJK on the shapes without their margins: the shapes overlap when the cores do, or when
    // the cores are nearer than the two margins together.
    btGjkEpaSolver2::sResults results;
    const btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(),
                                  guess, results)) {
        return results.distance < shapeA->getMargin() + shapeB->getMargin() ? Overlap::Yes
                                                                            : Overlap::No;
    }
    return results.status == btGjkEpaSolver2::sResults::Penetrating ? Overlap::Yes
                                                                    : Overlap::Unknown;
}

}  // namespace

void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A new pair gets its algorithm and manifold from Bullet in the usual way first.
    if (pair.m_algorithm == nullptr || !TakesOverlapTest(*a, *b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        if (pair.m_algorithm == nullptr || !TakesOverlapTest(*a, *b)) {
            return;
        }
    } else if (!dispatcher.needsCollision(a, b)) {
        return;
    }
    // Kept between calls so that the list's storage is reused (Bullet steps on one thread).
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() != 1) {
        return;
    }
    const Overlap overlap = TestOverlap(*a, *b);
    if (overlap == Overlap::Unknown) {
        // GJK gave up (a degenerate shape): Bullet's own contact generation decides.
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    btPersistentManifold& manifold = *manifolds[0];
    manifold.clearManifold();
    if (overlap == Overlap::Yes) {
        const btVector3 origin(0.0f, 0.0f, 0.0f);
        manifold.addManifoldPoint(
            btManifoldPoint(origin, origin, btVector3(0.0f, 1.0f, 0.0f), -1.0f));
    }
}

}  // namespace sky::physics_detail
