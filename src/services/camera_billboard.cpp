#include "services/camera_billboard.h"

#include "platform/core/vector_math.h"
#include "platform/graphics/camera.h"
#include "platform/scene/transform.h"

namespace sky {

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
    self.SetRotation(self.RotationAfterSet(look) * mathf::AngleAxis(180.0f, kVectorUp));
}

}  // namespace sky
