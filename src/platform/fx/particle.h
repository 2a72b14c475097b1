#pragma once
// One live particle. The renderer reads position, size and colour (a camera-facing quad of side
// `size` centred on `position`, in world space whatever the simulation space); the rest is the
// simulation's.
#include "platform/core/types.h"

namespace sky {

struct Particle {
    Vector3 position{0.0f};  // world space
    float size = 1.0f;
    Color color{1.0f};
    Vector3 velocity{0.0f};       // in the simulation space, units per second
    Vector3 localPosition{0.0f};  // in the emitter's space; used by local simulation only
    float startSize = 1.0f;
    float age = 0.0f;       // seconds since emission
    float lifetime = 1.0f;  // seconds; the particle dies when age reaches it
};

}  // namespace sky
