/*
 * Eases the object toward its goal after each frame, keeping velocity between steps for the
 * smoothing. Awake measures the offset and SetTarget overwrites it, so a SetTarget call has to
 * come after Awake to last.
 */
#include "player/object_follower.h"

#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/transform.h"

namespace sky {
void ObjectFollower::Awake() {
    if (Transform* followed = target.Get()) {
        offset = transform().position() - followed->position();
    }
}

void ObjectFollower::LateUpdate() {
    Transform* followed = target.Get();
    if (followed == nullptr) {
        return;
    }
    Transform& self = transform();
    const Vector3 goal = followed->position() + offset;
    targetPosition =
        mathf::SmoothDamp(self.position(), goal, velocity, smoothTime, Time::deltaTime());
    // Puts back the current x, so only y and z take the eased values.
    if (!followOnX) {
        targetPosition.x = self.position().x;
    }
    self.SetPosition(targetPosition);
}

void ObjectFollower::SetTarget(Transform* newTarget, const Vector3& newOffset) {
    target = newTarget;
    offset = newOffset;
}

void ObjectFollower::DisableFollow() {
    target = nullptr;
}

}  // namespace sky
