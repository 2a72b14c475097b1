/*
 * Turns Bullet's contact manifolds into enter, stay and exit reports for triggers and enter
 * reports for collisions, then hands them to components. Collect gathers touching slots as
 * candidates, groups them into pairs and compares these with the pairs of the previous Collect,
 * kept in pairs_. Reports name colliders by id and contact points are copied into contacts_, so
 * Dispatch needs no manifold and can cope with handlers that destroy objects. The reports index
 * into contacts_, which must therefore stay unchanged until Dispatch is done.
 */
#include "platform/physics/contact_reports.h"

#include <algorithm>

#include "platform/core/project_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"
#include "platform/scene/guarded_call.h"
#include "platform/scene/world.h"

namespace sky::physics_detail {
namespace {

// The velocity a body had going into the step: kinematic bodies move by their transform, so
// Bullet's velocity for them is the one it worked out for this step's move.
Vector3 VelocityOf(const ColliderSlot& slot) {
    const BodyRecord* record = slot.owner;
    if (record == nullptr || record->rigidBody() == nullptr) {
        return Vector3(0.0f);
    }
    if (record->kinematic) {
        return FromBullet(record->rigidBody()->getLinearVelocity());
    }
    return record->velocityBeforeStep;
}

}  // namespace

// A collider that is disabled, inactive or without a slot counts as gone, just like a destroyed
// one. Deliver relies on this when it reads slot_ without a check of its own.
Collider* ContactReports::LiveCollider(ObjectId id) {
    // The id was a collider's, and a live id never names another object.
    auto* collider = static_cast<Collider*>(Object::Resolve(id));
    if (collider == nullptr || !collider->isActiveAndEnabled() || collider->slot_ == nullptr) {
        return nullptr;
    }
    return collider;
}

// The order matters: pairs hold indices into the sorted candidates_, and Compare looks manifolds
// up again by the index stored in each candidate. The dispatcher's manifolds must not change
// between these steps.
void ContactReports::Collect(btDispatcher& dispatcher) {
    GatherCandidates(dispatcher);
    BuildCurrentPairs();
    Compare(dispatcher);
}

void ContactReports::GatherCandidates(btDispatcher& dispatcher) {
    candidates_.clear();
    const ProjectSettings& settings = ProjectSettings::Get();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const Proxy* proxy0 = ProxyOf(manifold->getBody0());
        const Proxy* proxy1 = ProxyOf(manifold->getBody1());
        // Between two single-collider proxies the whole manifold is one pair; a compound
        // tells its child per point.
        const bool whole = proxy0->compound == nullptr && proxy1->compound == nullptr;
        // For a whole manifold the body runs once, with p = 0, as each path through it ends in a
        // break. With a compound, points can belong to different children, so each one is judged
        // alone.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderSlot* slot0 = SlotOf(*proxy0, point.m_index0);
            ColliderSlot* slot1 = SlotOf(*proxy1, point.m_index1);
            if (slot0 == nullptr || slot1 == nullptr || slot0 == slot1) {
                if (whole) {
                    break;
                }
                continue;
            }
            // Two colliders without a body are both static and give no report. The layer check
            // covers triggers and collisions alike.
            if ((slot0->owner == nullptr && slot1->owner == nullptr) ||
                !settings.LayersCollide(slot0->layer, slot1->layer)) {
                if (whole) {
                    break;
                }
                continue;
            }
            const bool trigger = slot0->trigger || slot1->trigger;
            if (trigger) {
                // Only real overlap counts for a trigger.
                if (whole) {
                    // One overlapping point is enough, and the search stops at the first. With
                    // distances 0.01 and -0.002 the second point qualifies the pair; with 0.01 and
                    // 0 nothing does, and the manifold is dropped.
                    int deepest = -1;
                    for (int q = p; q < points && deepest < 0; ++q) {
                        if (manifold->getContactPoint(q).getDistance() < 0.0f) {
                            deepest = q;
                        }
                    }
                    if (deepest < 0) {
                        break;
                    }
                } else if (point.getDistance() >= 0.0f) {
                    continue;
                }
            }
            Candidate candidate;
            // Bullet may list the same two colliders in either order. Sorting the slots by serial
            // gives the pair one key from step to step, and lowIsBody0 remembers Bullet's order so
            // that ContactFrom can turn the normal.
            candidate.lowIsBody0 = slot0->serial < slot1->serial;
            candidate.lowSlot = candidate.lowIsBody0 ? slot0 : slot1;
            candidate.highSlot = candidate.lowIsBody0 ? slot1 : slot0;
            candidate.low = candidate.lowSlot->serial;
            candidate.high = candidate.highSlot->serial;
            candidate.manifold = m;
            // -1 stands for all points of the manifold; AddCollisionReport expands it again.
            candidate.point = whole ? -1 : p;
            // Manifold index in the high half, point index in the low half: manifold 2, point 3
            // gives 0x200000003. This breaks ties in the sort below, so contacts of one pair keep
            // manifold and point order although std::sort is not stable.
            candidate.order = (static_cast<std::uint64_t>(m) << 32) | static_cast<std::uint32_t>(p);
            candidate.trigger = trigger;
            candidates_.push_back(candidate);
            if (whole) {
                break;
            }
        }
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        if (a.low != b.low) {
            return a.low < b.low;
        }
        if (a.high != b.high) {
            return a.high < b.high;
        }
        return a.order < b.order;
    });
}

void ContactReports::BuildCurrentPairs() {
    current_.clear();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& candidate = candidates_[i];
        // Sorting has put equal keys side by side, so comparing with the last pair is enough. Two
        // manifolds for serials 4 and 9 become one pair with candidateCount 2, and hence one
        // report.
        if (!current_.empty() && current_.back().low == candidate.low &&
            current_.back().high == candidate.high) {
            ++current_.back().candidateCount;
            continue;
        }
        Pair pair;
        pair.low = candidate.low;
        pair.high = candidate.high;
        pair.lowId = candidate.lowSlot->id;
        pair.highId = candidate.highSlot->id;
        pair.trigger = candidate.trigger;
        pair.firstCandidate = static_cast<std::uint32_t>(i);
        pair.candidateCount = 1;
        current_.push_back(pair);
    }
}

// Neither pair list changes until the swap at the end, so both passes walk the same input.
void ContactReports::Compare(btDispatcher& dispatcher) {
    reports_.clear();
    contacts_.clear();
    // First pass: enters, exits and collision enters; second pass: stays.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t i = 0;
        std::size_t j = 0;
        // Merges two lists sorted by (low, high). With (1,2), (1,5) before and (1,2), (3,4) now,
        // (1,2) is the same, (1,5) has ended and (3,4) is new. An unsorted list would produce
        // false enters and exits.
        while (i < pairs_.size() || j < current_.size()) {
            const Pair* before = i < pairs_.size() ? &pairs_[i] : nullptr;
            const Pair* now = j < current_.size() ? &current_[j] : nullptr;
            // When now is null, the loop condition guarantees that before is not, so the branch
            // below may read it.
            const bool beforeFirst =
                now == nullptr ||
                (before != nullptr &&
                 (before->low < now->low || (before->low == now->low && before->high < now->high)));
            const bool same = before != nullptr && now != nullptr && before->low == now->low &&
                              before->high == now->high;
            if (same) {
                ++i;
                ++j;
                if (before->trigger != now->trigger) {
                    // The pair changed kind (a collider became a trigger or stopped being
                    // one): the old overlap ends silently and the new one starts.
                    if (pass == 0) {
                        if (now->trigger) {
                            reports_.push_back({Kind::TriggerEnter, now->lowId, now->highId});
                        } else {
                            AddCollisionReport(dispatcher, *now);
                        }
                    }
                } else if (now->trigger && pass == 1) {
                    reports_.push_back({Kind::TriggerStay, now->lowId, now->highId});
                }
            } else if (beforeFirst) {
                ++i;
                // A collision pair that ends gives no report; only triggers have an exit.
                if (before->trigger && pass == 0) {
                    reports_.push_back({Kind::TriggerExit, before->lowId, before->highId});
                }
            } else {
                ++j;
                if (pass == 0) {
                    if (now->trigger) {
                        reports_.push_back({Kind::TriggerEnter, now->lowId, now->highId});
                    } else {
                        AddCollisionReport(dispatcher, *now);
                    }
                }
            }
        }
    }
    // This step's pairs become the ones to compare with next time. The old vector is cleared in
    // BuildCurrentPairs, which lets its storage be reused.
    pairs_.swap(current_);
}

void ContactReports::AddCollisionReport(btDispatcher& dispatcher, const Pair& pair) {
    Report report;
    report.kind = Kind::CollisionEnter;
    report.low = pair.lowId;
    report.high = pair.highId;
    report.firstContact = static_cast<std::uint32_t>(contacts_.size());
    const Candidate& first = candidates_[pair.firstCandidate];
    // The other's velocity minus the receiver's, seen from low: if low falls at (0, -5, 0) onto a
    // static collider, this is (0, 5, 0). Deliver negates it for high.
    report.lowRelativeVelocity = VelocityOf(*first.highSlot) - VelocityOf(*first.lowSlot);
    // Each point is stored twice, first the whole run as low sees it and then the whole run as
    // high sees it, so that either side can be given one contiguous span.
    for (int side = 0; side < 2; ++side) {
        for (std::uint32_t c = 0; c < pair.candidateCount; ++c) {
            const Candidate& candidate = candidates_[pair.firstCandidate + c];
            const btPersistentManifold* manifold =
                dispatcher.getManifoldByIndexInternal(candidate.manifold);
            const int begin = candidate.point < 0 ? 0 : candidate.point;
            const int end = candidate.point < 0 ? manifold->getNumContacts() : candidate.point + 1;
            for (int p = begin; p < end; ++p) {
                contacts_.push_back(
                    ContactFrom(manifold->getContactPoint(p), candidate, side == 0));
            }
        }
    }
    // Counts one side only: three points add six entries, and high's run starts at firstContact +
    // 3.
    report.contactCount = (static_cast<std::uint32_t>(contacts_.size()) - report.firstContact) / 2;
    reports_.push_back(report);
}

ContactPoint ContactReports::ContactFrom(const btManifoldPoint& point, const Candidate& candidate,
                                         bool fromLow) {
    // Bullet's normal points from body 1 toward body 0.
    Vector3 towardLow = FromBullet(point.m_normalWorldOnB);
    if (!candidate.lowIsBody0) {
        towardLow = -towardLow;
    }
    ContactPoint contact;
    // The midpoint between the two surface points, the same for both sides.
    contact.point =
        (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
    contact.separation = point.getDistance();
    // If Bullet's normal is (0, 1, 0) and low is body 1, towardLow becomes (0, -1, 0). Low's
    // contact gets that, and high's gets (0, 1, 0).
    contact.normal = fromLow ? towardLow : -towardLow;
    contact.thisCollider = fromLow ? candidate.lowSlot->collider : candidate.highSlot->collider;
    contact.otherCollider = fromLow ? candidate.highSlot->collider : candidate.lowSlot->collider;
    return contact;
}

// Drops the remembered pairs of one collider without an exit report, so a later touch counts as an
// enter. remove_if keeps the order of the rest, which the merge in Compare depends on.
void ContactReports::Forget(std::uint64_t serial) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [serial](const Pair& pair) {
                                    return pair.low == serial || pair.high == serial;
                                }),
                 pairs_.end());
}

void ContactReports::Dispatch() {
    // A call made from inside a handler returns at once, and the outer loop goes on to deliver the
    // remaining reports.
    if (dispatching_) {
        return;
    }
    dispatching_ = true;
    for (const Report& report : reports_) {
        Deliver(report, true);
        Deliver(report, false);
    }
    dispatching_ = false;
}

void ContactReports::Deliver(const Report& report, bool fromLow) {
    const ObjectId selfId = fromLow ? report.low : report.high;
    const ObjectId otherId = fromLow ? report.high : report.low;
    Collider* self = LiveCollider(selfId);
    Collider* other = LiveCollider(otherId);
    // Both colliders must still be live, for exits too: a TriggerExit whose collider has since
    // been disabled reaches neither side.
    if (self == nullptr || other == nullptr) {
        return;
    }
    const std::uint32_t hookBit =
        report.kind == Kind::CollisionEnter ? kHookCollision : kHookTrigger;

    // Receivers are listed by id first: a handler may add, remove or destroy components.
    receivers_.clear();
    auto list = [&](const GameObject& object) {
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            const Component& component = object.component(i);
            if ((component.hookMask() & hookBit) != 0) {
                receivers_.push_back(component.id());
            }
        }
    };
    list(self->gameObject());
    const auto* slot = static_cast<const ColliderSlot*>(self->slot_);
    // The body's object is added only when it differs from the collider's own, otherwise its
    // components would be called twice.
    if (slot->owner != nullptr && &slot->owner->body->gameObject() != &self->gameObject()) {
        list(slot->owner->body->gameObject());
    }

    // Ids are taken now because a handler may destroy either object, after which a pointer could
    // not be tested.
    const ObjectId selfObject = self->gameObject().id();
    const ObjectId otherObject = other->gameObject().id();
    bool handlerRan = false;
    for (const ObjectId receiverId : receivers_) {
        auto* receiver = static_cast<Component*>(Object::Resolve(receiverId));
        if (handlerRan) {
            // Either collider may have left the world in an earlier handler.
            self = LiveCollider(selfId);
            other = LiveCollider(otherId);
            if (self == nullptr || other == nullptr || Object::Resolve(selfObject) == nullptr ||
                Object::Resolve(otherObject) == nullptr) {
                return;
            }
        }
        // Reports reach disabled behaviours too (a detector fed by triggers keeps its list
        // while switched off); only sleeping and inactive objects hear nothing.
        if (receiver == nullptr || !receiver->hasWoken() ||
            !receiver->gameObject().activeInHierarchy()) {
            continue;
        }
        // Set before the call, so that the next receiver checks both colliders again. Receivers
        // that were skipped ran no code and need no new check.
        handlerRan = true;
        switch (report.kind) {
            case Kind::TriggerEnter:
                GuardedCall(receiver, "OnTriggerEnter", [&] { receiver->OnTriggerEnter(*other); });
                break;
            case Kind::TriggerStay:
                GuardedCall(receiver, "OnTriggerStay", [&] { receiver->OnTriggerStay(*other); });
                break;
            case Kind::TriggerExit:
                GuardedCall(receiver, "OnTriggerExit", [&] { receiver->OnTriggerExit(*other); });
                break;
            case Kind::CollisionEnter: {
                Collision collision;
                collision.collider = other;
                collision.gameObject = &other->gameObject();
                collision.transform = &other->transform();
                // Looked up at delivery, so it follows changes that earlier handlers made to the
                // hierarchy or to enabled bodies.
                collision.rigidbody = other->attachedRigidbody();
                collision.relativeVelocity =
                    fromLow ? report.lowRelativeVelocity : -report.lowRelativeVelocity;
                const std::uint32_t first =
                    report.firstContact + (fromLow ? 0u : report.contactCount);
                collision.contacts =
                    std::span<const ContactPoint>(contacts_.data() + first, report.contactCount);
                GuardedCall(receiver, "OnCollisionEnter",
                            [&] { receiver->OnCollisionEnter(collision); });
                break;
            }
        }
    }
}

}  // namespace sky::physics_detail
