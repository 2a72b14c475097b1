/*
 * Each call makes one random draw, in a ball or a disc, and derives both position and direction
 * from it, so where a particle starts decides where it flies.
 */
#include "platform/fx/particle_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/vector_math.h"

namespace sky {

ParticleSpawn SampleShape(ParticleShape shape, float radius, float angleDegrees,
                          RandomGenerator& random) {
    ParticleSpawn spawn;
    if (shape == ParticleShape::Sphere) {
        const Vector3 point = random.insideUnitSphere();
        const Vector3 out = mathf::Normalized(point);
        // A point at the exact centre has no outward direction, so a random one keeps the result
        // unit length.
        spawn.direction = out == kVectorZero ? random.onUnitSphere() : out;
        spawn.position = point * radius;
        return spawn;
    }
    const Vector2 disc = random.insideUnitCircle();
    // Below 90 degrees; a wider cone would turn particles backwards through the base.
    const float angle = std::clamp(angleDegrees, 0.0f, 89.0f) * mathf::kDeg2Rad;
    const float spread = std::tan(angle);
    spawn.position = Vector3(disc.x * radius, disc.y * radius, 0.0f);
    // Uses the unscaled disc, so a zero radius still spreads: at 45 degrees, disc.x 0.5 tilts
    // about 26.6 degrees.
    spawn.direction = mathf::Normalized(Vector3(disc.x * spread, disc.y * spread, 1.0f));
    return spawn;
}

}  // namespace sky
