// Ray and sphere queries of a Simulation. Both run without allocating once their reused
// buffers are warm: the ray goes through Bullet's broadphase (its ray stacks are kept), the
// sphere through a walk of the broadphase trees with our own stack and an exact
// sphere-to-shape distance for each candidate.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/simulation.h"

namespace sky::physics_detail {
namespace {

// The query layer test of one collider (proxies are prefiltered by the union of their
// colliders' layers).
bool Accepts(const ColliderSlot* slot, std::uint32_t layerMask, bool hitTriggers) {
    // The null check covers a collider detached from its body: DetachFromOwner leaves null in its
    // place so that the others keep their child index. Layers must lie in 0 to 31 for the shift.
    return slot != nullptr && ((layerMask >> slot->layer) & 1u) != 0 &&
           (hitTriggers || !slot->trigger);
}

// Keeps the nearest accepted hit of one ray test. Bullet asks needsCollision for each proxy, then
// passes shape hits to addSingleResult. The slot stays null when no hit was accepted, which is how
// Raycast sees a miss.
class NearestHit final : public btCollisionWorld::RayResultCallback {
public:
    NearestHit(std::uint32_t layerMask, bool hitTriggers)
        : layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // This coarse test can pass too much: a body with colliders on layers 1 and 2 has group
        // 0b110 and passes mask 0b100, so addSingleResult tests the collider itself.
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask_) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const Proxy* proxy = ProxyOf(result.m_collisionObject);
        // A compound reports its child index as the triangle index of the shape info.
        const int child =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        ColliderSlot* slot = SlotOf(*proxy, child);
        if (!Accepts(slot, layerMask_, hitTriggers_)) {
            // Returning the fraction unchanged keeps the ray at its present length, so a rejected
            // trigger does not hide a solid collider behind it.
            return m_closestHitFraction;
        }
        // Bullet then reports only hits nearer than this fraction, so the last accepted hit is the
        // nearest.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        slot_ = slot;
        normal_ = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    ColliderSlot* slot() const { return slot_; }
    const btVector3& normal() const { return normal_; }

private:
    std::uint32_t layerMask_;
    bool hitTriggers_;
    ColliderSlot* slot_ = nullptr;
    btVector3 normal_{0.0f, 0.0f, 0.0f};
};

// Gathers the proxies whose tree bounds meet the query box; the exact tests run after the walk.
class ProxyCollector final : public btDbvt::ICollide {
public:
    explicit ProxyCollector(std::vector<Proxy*>& out) : out_(&out) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* handle = static_cast<const btBroadphaseProxy*>(leaf->data);
        out_->push_back(ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject)));
    }

private:
    std::vector<Proxy*>* out_;
};

// Whether a sphere (centre in the triangles' space) touches any triangle of a surface.
class TriangleProbe final : public btTriangleCallback {
public:
    TriangleProbe(const btVector3& center, float radius) : center_(center), radius_(radius) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // The callback cannot stop Bullet's walk, so after the first touch the remaining triangles
        // just skip the distance work.
        if (!touched_ && Distance(triangle) <= radius_) {
            touched_ = true;
        }
    }
    bool touched() const { return touched_; }

private:
    // Distance from the centre to the closest point of the triangle (Ericson's regions).
    float Distance(const btVector3* t) const {
        const btVector3& a = t[0];
        const btVector3& b = t[1];
        const btVector3& c = t[2];
        const btVector3 ab = b - a;
        const btVector3 ac = c - a;
        const btVector3 ap = center_ - a;
        // d1 to d6 project the centre, seen from each corner in turn, on ab and ac. Their signs
        // rule out the corners and edges one by one, so the last case can assume the face.
        const float d1 = ab.dot(ap);
        const float d2 = ac.dot(ap);
        if (d1 <= 0.0f && d2 <= 0.0f) {
            return (center_ - a).length();
        }
        const btVector3 bp = center_ - b;
        const float d3 = ab.dot(bp);
        const float d4 = ac.dot(bp);
        if (d3 >= 0.0f && d4 <= d3) {
            return (center_ - b).length();
        }
        // For a (0,0,0), b (2,0,0), c (0,2,0) and centre (1,-1,0), d1 is 2 and d2, d3 and d4 are
        // -2. That makes vc -8, so edge ab is closest, at 2 / (2 + 2) = 0.5 along it, and the
        // distance is 1.
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
            return (center_ - (a + ab * (d1 / (d1 - d3)))).length();
        }
        const btVector3 cp = center_ - c;
        const float d5 = ab.dot(cp);
        const float d6 = ac.dot(cp);
        if (d6 >= 0.0f && d5 <= d6) {
            return (center_ - c).length();
        }
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
            return (center_ - (a + ac * (d2 / (d2 - d6)))).length();
        }
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
            return (center_ - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).length();
        }
        // va, vb and vc are unscaled weights of a, b and c. With the same triangle and centre
        // (0.5,0.5,3) they are 8, 4 and 4, which gives the point (0.5,0.5,0) and distance 3.
        const float denominator = 1.0f / (va + vb + vc);
        const btVector3 closest = a + ab * (vb * denominator) + ac * (vc * denominator);
        return (center_ - closest).length();
    }

    btVector3 center_;
    float radius_;
    bool touched_ = false;
};

bool SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                   float radius) {
    if (shape.isConvex()) {
        btGjkEpaSolver2::sResults results;
        // The margin argument acts as the radius of a sphere at the centre, so a distance of
        // exactly zero counts as touching.
        const float distance = btGjkEpaSolver2::SignedDistance(
            center, radius, static_cast<const btConvexShape*>(&shape), pose, results);
        return distance <= 0.0f;
    }
    if (shape.isConcave()) {
        // The pose only turns and shifts, as scale is baked into the vertices, so the radius holds
        // in local space too. The box only limits which triangles are visited.
        const btVector3 local = pose.invXform(center);
        const btVector3 reach(radius, radius, radius);
        TriangleProbe probe(local, radius);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&probe, local - reach,
                                                                      local + reach);
        return probe.touched();
    }
    return false;
}

}  // namespace

bool Simulation::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    // Applies changes marked by setters, so a collider disabled since the last step is not hit.
    // Plain field writes are found only by DetectChanges, at the next step or sync.
    FlushChanges();
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. On every false return hit is left as it was.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    // Bullet's rays are segments; an endless ray is cut where float precision gives out.
    constexpr float kLongestRay = 1e6f;
    const float reach = std::min(maxDistance, kLongestRay);
    const Vector3 unit = direction / length;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * reach);
    NearestHit callback(layerMask, hitTriggers);
    world_->rayTest(from, to, callback);
    if (callback.slot() == nullptr) {
        return false;
    }
    hit.point = FromBullet(from.lerp(to, callback.m_closestHitFraction));
    hit.normal = FromBullet(callback.normal().normalized());
    // The fraction runs along the cut segment, so it scales by reach, not by the direction's
    // length: direction (0,0,4), maxDistance 20 and fraction 0.25 give 5.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = callback.slot()->collider;
    return true;
}

int Simulation::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                              std::uint32_t layerMask, bool hitTriggers) {
    FlushChanges();
    if (results.empty() || !(radius >= 0.0f)) {
        return 0;
    }
    const btVector3 middle = ToBullet(center);
    const btVector3 reach(radius, radius, radius);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(middle - reach, middle + reach);
    queryProxies_.clear();
    ProxyCollector collector(queryProxies_);
    // Bullet keeps a proxy in one of two trees, so walking both finds each candidate once.
    for (btDbvt& tree : broadphase_->m_sets) {
        if (tree.m_root != nullptr) {
            tree.collideTVNoStackAlloc(tree.m_root, bounds, nodeStack_, collector);
        }
    }

    querySlots_.clear();
    for (const Proxy* proxy : queryProxies_) {
        const auto group = static_cast<std::uint32_t>(
            proxy->object->getBroadphaseHandle()->m_collisionFilterGroup);
        if ((group & layerMask) == 0) {
            continue;
        }
        const btTransform& pose = proxy->object->getWorldTransform();
        for (std::size_t i = 0; i < proxy->colliders.size(); ++i) {
            ColliderSlot* slot = proxy->colliders[i];
            if (!Accepts(slot, layerMask, hitTriggers)) {
                continue;
            }
            // BuildProxyShape adds compound children in the order of the proxy's colliders, so
            // index i means the same collider in both. Without a compound, the object's pose is
            // its one collider's pose.
            const bool touches =
                proxy->compound != nullptr
                    ? SphereTouches(*proxy->compound->getChildShape(static_cast<int>(i)),
                                    pose * proxy->compound->getChildTransform(static_cast<int>(i)),
                                    middle, radius)
                    : SphereTouches(*slot->shape, pose, middle, radius);
            if (touches) {
                querySlots_.push_back(slot);
            }
        }
    }
    // The walk's order depends on the tree layout, so sorting comes before the cut: serials 9, 4
    // and 7 with room for two give 4 and 7.
    std::sort(querySlots_.begin(), querySlots_.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    const std::size_t count = std::min(querySlots_.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = querySlots_[i]->collider;
    }
    return static_cast<int>(count);
}

}  // namespace sky::physics_detail
