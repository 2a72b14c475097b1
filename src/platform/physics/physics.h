#pragma once
// Physics: settings and queries on the physics of the current world.
//
// Queries see the world as of the last physics step, plus collider changes made through the
// setters since; an object moved by its transform since the last step is seen where it was
// (SyncTransforms brings every pose up to date at once). Layer masks have bit n for layer n.
#include <cstdint>
#include <span>

#include "platform/core/mathf.h"
#include "platform/core/types.h"
#include "platform/physics/raycast_hit.h"

namespace sky {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    // Whether queries return trigger colliders (unless a query says otherwise).
    static inline bool queriesHitTriggers = true;
    // World-space acceleration of bodies that use gravity, read before every step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

    // The nearest collider on the ray within maxDistance on the mask's layers. A zero
    // direction hits nothing; a ray starting inside a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = mathf::kInfinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = mathf::kInfinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Writes the colliders touching the sphere into results, at most capacity of them, in
    // creation order, and returns how many it wrote. Allocates nothing; slots past the count
    // are left as they were.
    static int OverlapSphere(const Vector3& center, float radius, Collider** results, int capacity,
                             std::uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                             std::uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Syncs every collider and body with its transform now, instead of before the next step.
    static void SyncTransforms();
};

}  // namespace sky
