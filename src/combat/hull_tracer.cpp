#include "combat/hull_tracer.h"

#include <algorithm>
#include <cmath>

#include "combat/bullet_controller.h"
#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "player/player_controller.h"

namespace sky {
namespace {

constexpr float kMinApproach = 0.001f;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The radius of a collider of that kind on the object, in world units, or 0.
template <class T>
float RadiusOn(const GameObject& object) {
    const T* collider = object.GetComponent<T>();
    if (collider == nullptr) {
        return 0.0f;
    }
    const Vector3 scale = object.transform().lossyScale();
    return collider->radius * std::max(std::abs(scale.x), std::abs(scale.z));
}

}  // namespace

float HullTracer::ClimbShare(const Vector3& start, const Vector3& at, const Vector3& root,
                             float reach) {
    const float approach = HorizontalDistance(start, root) - reach;
    if (approach <= kMinApproach) {
        return 1.0f;  // fired from within reach: the hit is at once
    }
    return std::clamp(HorizontalDistance(start, at) / approach, 0.0f, 1.0f);
}

void HullTracer::OnEnable() {
    // A pooled bullet comes back where its last flight left its tracer.
    transform().SetLocalPosition(Vector3(0.0f));
}

void HullTracer::LateUpdate() {
    const BulletController* shot = bullet.Get();
    if (shot == nullptr) {
        return;
    }
    const Vector3 at = shot->transform().position();
    Vector3 lift(0.0f);
    // Pooled bullets outlive their level: between two levels there is no holder.
    const GameReferenceHolder* holder = LevelManagers::FindReferences();
    const PlayerController* vehicle = holder != nullptr ? holder->playerController.Get() : nullptr;
    if (vehicle != nullptr && vehicle->helicopter.Get() != nullptr) {
        const GameObject& root = vehicle->gameObject();
        const Vector3 rootAt = root.transform().position();
        const float reach =
            RadiusOn<CapsuleCollider>(root) + RadiusOn<SphereCollider>(shot->gameObject());
        const float share = ClimbShare(shot->firedFrom(), at, rootAt, reach);
        lift = (vehicle->helicopter->position() - rootAt) * share;
    }
    transform().SetPosition(at + lift);
}

}  // namespace sky
