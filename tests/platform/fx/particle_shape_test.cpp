/*
 * Draws hundreds of spawns from SampleShape with fixed seeds and checks that each position lies
 * inside the shape and each direction has unit length.
 */
#include "platform/fx/particle_shape.h"

#include <gtest/gtest.h>

#include "platform/core/vector_math.h"

namespace sky {
namespace {

TEST(ParticleShapes, AConeEmitsFromItsBaseDiscWithinItsAngle) {
    RandomGenerator random(3);
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const ParticleSpawn spawn = SampleShape(ParticleShape::Cone, 0.5f, 30.0f, random);
        EXPECT_FLOAT_EQ(spawn.position.z, 0.0f);
        // Dropping z leaves the distance from the cone's axis, which the radius limits.
        EXPECT_LE(glm::length(Vector2(spawn.position)), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(spawn.direction), 1.0f, 1e-5f);
        const float angle = mathf::Angle(spawn.direction, kVectorForward);
        EXPECT_LE(angle, 30.0f + 1e-3f);
        widest = std::max(widest, angle);
    }
    // Without a lower bound on the widest angle, a sampler that only fired straight ahead would
    // pass too.
    EXPECT_GT(widest, 25.0f);
}

TEST(ParticleShapes, ASphereEmitsFromInsideStraightOut) {
    RandomGenerator random(5);
    for (int i = 0; i < 500; ++i) {
        const ParticleSpawn spawn = SampleShape(ParticleShape::Sphere, 2.0f, 0.0f, random);
        EXPECT_LE(glm::length(spawn.position), 2.0f + 1e-5f);
        EXPECT_NEAR(glm::length(spawn.direction), 1.0f, 1e-5f);
        // Straight out means that the direction is parallel to the offset from the centre.
        EXPECT_LT(mathf::Angle(spawn.position, spawn.direction), 0.1f);
    }
}

TEST(ParticleShapes, APointSphereStillSpreadsItsDirections) {
    RandomGenerator random(9);
    Vector3 sum{0.0f};
    for (int i = 0; i < 200; ++i) {
        const ParticleSpawn spawn = SampleShape(ParticleShape::Sphere, 0.0f, 0.0f, random);
        EXPECT_EQ(spawn.position, kVectorZero);
        EXPECT_NEAR(glm::length(spawn.direction), 1.0f, 1e-5f);
        sum += spawn.direction;
    }
    // Equal directions would give a mean of length 1; 200 independent ones give about 1 /
    // sqrt(200) = 0.07.
    EXPECT_LT(glm::length(sum) / 200.0f, 0.2f);
}

}  // namespace
}  // namespace sky
