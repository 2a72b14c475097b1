/*
 * Projects a world point through the main camera and maps its horizontal pixel position to a
 * stereo pan.
 */
#include "platform/audio/screen_pan.h"

#include <algorithm>

#include "platform/graphics/camera.h"
#include "platform/input/pointer.h"

namespace sky {

float ScreenPan(const Vector3& world) {
    const Camera* camera = Camera::main();
    const auto width = static_cast<float>(Screen::width());
    if (camera == nullptr || width <= 0.0f) {
        return 0.0f;
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) {
        return 0.0f;
    }
    // On a screen 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5.
    return std::clamp(2.0f * screen.x / width - 1.0f, -1.0f, 1.0f);
}

}  // namespace sky
