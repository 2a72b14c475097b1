#pragma once
// ObjectFollower: after every frame tick, moves its object smoothly (critically damped,
// smoothTime) toward target's position plus offset. Without followOnX it never moves along
// the world x axis. The offset is taken at creation from where both stand; an empty target
// means no following.
#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace sky {

class ObjectFollower final : public Behaviour {
public:
    // Authored.
    Ref<Transform> target;
    float smoothTime = 0.2f;
    bool followOnX = false;

    // Run time.
    Vector3 velocity{0.0f};  // state of the smoothing
    Vector3 offset{0.0f};
    Vector3 targetPosition{0.0f};  // the position written in the last step

    void Awake() override;
    void LateUpdate() override;

    void SetTarget(Transform* newTarget, const Vector3& newOffset);
    void DisableFollow();
};

}  // namespace sky
