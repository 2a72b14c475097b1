#pragma once
// Where a particle starts and which way it flies, in the emitter's local space.
//
// Cone: from a disc of `radius` across the cone's base, around local +z; a particle born at the
// rim flies out at `angle` degrees from the axis, one born at the centre along it. Sphere: from
// inside a ball of `radius`, flying straight out from the centre.
#include "platform/core/random.h"
#include "platform/core/types.h"

namespace sky {

enum class ParticleShape { Cone = 0, Sphere = 1 };

struct ParticleSpawn {
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

[[nodiscard]] ParticleSpawn SampleShape(ParticleShape shape, float radius, float angleDegrees,
                                        RandomGenerator& random);

}  // namespace sky
