/*
 * Accumulates game time and, once the delay is reached, spawns the prefab at a sampled navigation
 * point.
 */
#include "ai/pawn/target_spawner.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

constexpr int kFirstAreaOnly = 1;

}  // namespace

void TargetSpawner::Update() {
    currentDelay += Time::deltaTime();
    if (currentDelay < delay) {
        return;
    }
    // The same radius limits the random point and the search around it, so a spawn can land up to
    // 40 units from the origin.
    const Vector3 point = Random::insideUnitSphere() * kSpawnRadius;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(point, hit, kSpawnRadius, kFirstAreaOnly)) {
        return;
    }
    world()->Instantiate(*targetPrefab, hit.position, kQuaternionIdentity);
    // Reached only after a spawn: a failed sample leaves currentDelay at or above delay, which is
    // what makes the next frame retry.
    currentDelay = 0.0f;
    if (Trace::On()) {
        Trace::Emit("target_spawned",
                    {{"position", {hit.position.x, hit.position.y, hit.position.z}}});
    }
}

}  // namespace sky
