#include "services/camera_billboard.h"

#include "platform/core/vector_math.h"
#include "platform/graphics/camera.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

// The world rotation a transform reads after SetRotation(rotation), without writing it: the
// same expressions SetRotation and the world values use, so that only the final pose is
// written (one refresh of the tree below instead of two).
Quaternion RotationAfterSet(const Transform& transform, const Quaternion& rotation) {
    const Transform* up = transform.parent();
    if (up == nullptr) {
        return glm::normalize(rotation);
    }
    const Quaternion parentRotation = up->rotation();
    return parentRotation * glm::normalize(glm::inverse(parentRotation) * rotation);
}

}  // namespace

void CameraBillboard::LateUpdate() {
    if (mainCameraTransform.IsEmpty()) {
        Camera* camera = Camera::main(*world());
        if (camera == nullptr) {
            return;
        }
        mainCameraTransform = &camera->transform();
    }
    Transform& self = transform();
    // Looks at the camera, then turns half round about the world's up.
    const Quaternion look =
        mathf::LookRotation(mainCameraTransform->position() - self.position(), kVectorUp);
    self.SetRotation(RotationAfterSet(self, look) * mathf::AngleAxis(180.0f, kVectorUp));
}

}  // namespace sky
