#pragma once
// Trigger and contact reports, worked out after each step from Bullet's contact manifolds.
// Internal to the physics folder.
//
// A pair of colliders overlaps in a step when Bullet has a contact point for them: for a pair
// with a trigger, only a point of real overlap counts (negative distance; a bounding-box
// overlap does not; see trigger_overlap.h for where most trigger pairs get theirs), for a solid
// pair any contact point. Pairs where neither collider has a
// body, or whose layers do not collide, are never reported; nor are solid static colliders
// against solid kinematic bodies (Bullet never pairs them), while two kinematic bodies report
// like any others. Compared with the step before:
// a new trigger pair reports enter, a lasting one stay, an ended one exit; a new solid pair
// reports a collision enter with its contact points.
//
// Order, the same in every run: first the enter and exit reports and the collision enters,
// then the stays; within each group, pairs by the creation order of their colliders (the
// older collider first). Each report goes to the older collider's side, then the other's.
//
// A collider that leaves the physics world (disabled, deactivated, destroyed) ends its pairs
// silently: no exit, and reports not yet delivered in this step that name it are dropped.
#include <cstdint>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/scene/object.h"

class btDispatcher;
class btManifoldPoint;

namespace sky {

class Collider;
class Component;

namespace physics_detail {

struct ColliderSlot;

class ContactReports {
public:
    // Turns the manifolds of the step just taken into this step's pairs and reports.
    void Collect(btDispatcher& dispatcher);
    // Delivers the reports of the last Collect. A handler may disable, deactivate or destroy
    // objects; what it removes gets no further reports.
    void Dispatch();
    // Ends every pair of a collider without an exit report.
    void Forget(std::uint64_t serial);

    std::size_t pairCount() const { return pairs_.size(); }

private:
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

    struct Candidate {
        std::uint64_t low = 0;   // serial of the older collider
        std::uint64_t high = 0;  // serial of the younger one
        ColliderSlot* lowSlot = nullptr;
        ColliderSlot* highSlot = nullptr;
        std::uint64_t order = 0;  // manifold, then point: the order Bullet listed them in
        int manifold = 0;
        int point = 0;  // -1: every point of the manifold
        bool lowIsBody0 = true;
        bool trigger = false;
    };
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        ObjectId lowId;
        ObjectId highId;
        bool trigger = false;
        std::uint32_t firstCandidate = 0;  // this step's candidates of the pair
        std::uint32_t candidateCount = 0;
    };
    struct Report {
        Kind kind = Kind::TriggerStay;
        ObjectId low;
        ObjectId high;
        std::uint32_t firstContact = 0;  // contacts seen from low, then the same from high
        std::uint32_t contactCount = 0;
        Vector3 lowRelativeVelocity{0.0f};  // high's velocity minus low's
    };

    void GatherCandidates(btDispatcher& dispatcher);
    void BuildCurrentPairs();
    void Compare(btDispatcher& dispatcher);
    void AddCollisionReport(btDispatcher& dispatcher, const Pair& pair);
    void Deliver(const Report& report, bool fromLow);
    static ContactPoint ContactFrom(const btManifoldPoint& point, const Candidate& candidate,
                                    bool fromLow);
    // The collider of an id while it is in the physics world, else null.
    static Collider* LiveCollider(ObjectId id);

    std::vector<Candidate> candidates_;
    std::vector<Pair> pairs_;    // overlapping after the last step, sorted by (low, high)
    std::vector<Pair> current_;  // being built
    std::vector<Report> reports_;
    std::vector<ContactPoint> contacts_;
    std::vector<ObjectId> receivers_;
    bool dispatching_ = false;
};

}  // namespace physics_detail
}  // namespace sky
