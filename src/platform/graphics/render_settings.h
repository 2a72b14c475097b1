#pragma once
// The scene-wide look: ambient light, fog and the bottom colour of the sky gradient. Class-level
// state, like the time scale: RenderSettings::Current() is read by the renderer every frame,
// and Reset() restores the defaults (a bright, warm day).
#include "platform/core/types.h"

namespace sky {

struct RenderSettings {
    Color ambientLight{0.52f, 0.50f, 0.55f, 1.0f};
    // Linear fog by distance from the camera, from fogStartDistance (none) to fogEndDistance
    // (all fog colour).
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.95f, 1.0f};
    float fogStartDistance = 40.0f;
    float fogEndDistance = 160.0f;
    // The sky runs from the camera's background colour at the top of the screen to this at the
    // bottom; an alpha of 0 gives a plain background.
    Color skyHorizonColor{0.98f, 0.90f, 0.78f, 1.0f};

    static RenderSettings& Current();
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace sky
