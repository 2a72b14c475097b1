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
    self.LookAt(mainCameraTransform->position(), kVectorUp);
    self.SetRotation(self.rotation() * mathf::AngleAxis(180.0f, kVectorUp));
}

}  // namespace sky
