/*
 * Fires homing bullets in a small world and follows their path over a number of frames. A bullet
 * finds its target through the scene's reference holder, which leads to the player and from there
 * to the vehicle's body, so the vehicle has to be built before the bullet is fired. With
 * references but no vehicle, it flies in a straight line.
 */
#include "combat/bazooka_bullet_controller.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "flow/game_reference_holder.h"
#include "platform/core/vector_math.h"
#include "player/player_controller_helicopter.h"

namespace sky::test {

class BazookaBulletControllerTest : public CombatTest {
protected:
    // A level's vehicle whose body is the homing target.
    Transform* MakeVehicle(const Vector3& bodyPosition) {
        GameObject* body = world.CreateGameObject("Body");
        body->transform().SetPosition(bodyPosition);
        auto* player =
            world.CreateGameObject("Vehicle")->AddComponent<PlayerControllerHelicopter>();
        // The body is an object apart from the one carrying the controller, so tests can move or
        // destroy the target on its own.
        player->helicopter = &body->transform();
        world.CreateGameObject("References")
            ->AddComponent<GameReferenceHolder>()
            ->playerController = player;
        return &body->transform();
    }
    BazookaBulletController* MakeHomingBullet() {
        GameObject* object = world.CreateGameObject("Rocket");
        auto* bullet = object->AddComponent<BazookaBulletController>();
        bullet->SetSpeed(5.0f);
        return bullet;
    }
};

TEST_F(BazookaBulletControllerTest, CurvesTowardATargetThatMovedAsideWhileItsModelKeepsItsFacing) {
    Transform* body = MakeVehicle(Vector3(0.0f, 0.0f, 20.0f));
    BazookaBulletController* bullet = MakeHomingBullet();
    bullet->Fire(Vector3(0.0f, 0.0f, 20.0f), 10.0f, nullptr);
    // Taken after Fire, so that a turn made by firing itself does not count against the check at
    // the end.
    const Quaternion facing = bullet->transform().rotation();
    // The shot was fired straight along z, so any movement in x from here on comes from homing on
    // the moved body.
    body->SetPosition(Vector3(8.0f, 0.0f, 10.0f));

    float lastX = 0.0f;
    for (int frame = 0; frame < 14; ++frame) {
        Frames(1);
        const float x = bullet->transform().position().x;
        EXPECT_GE(x, lastX) << "it keeps bending toward the target, frame " << frame;
        lastX = x;
    }
    EXPECT_GT(lastX, 1.0f) << "well off its first line after 1.75 s";
    EXPECT_LT(glm::length(bullet->velocity()), 10.0f);
    EXPECT_NEAR(mathf::Angle(bullet->transform().rotation(), facing), 0.0f, 1e-3f);
}

TEST_F(BazookaBulletControllerTest, TakesTheCurrentVehicleAtEveryFire) {
    MakeVehicle(Vector3(0.0f, 0.0f, 20.0f));
    BazookaBulletController* bullet = MakeHomingBullet();
    bullet->Fire(Vector3(0.0f, 0.0f, 1.0f), 10.0f, nullptr);
    ASSERT_NE(bullet->target(), nullptr);

    // The next level brings its own vehicle; the old one is gone with its level.
    world.DestroyImmediate(&bullet->target()->gameObject());
    Transform* next = MakeVehicle(Vector3(5.0f, 0.0f, 0.0f));
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, nullptr);
    EXPECT_EQ(bullet->target(), next);
    // No frame has run since the second Fire, so the bullet is still at rest; firing alone gives
    // it no velocity.
    EXPECT_EQ(bullet->velocity(), kVectorZero);
}

TEST_F(BazookaBulletControllerTest, WithoutAVehicleItFliesStraight) {
    AddReferences();
    BazookaBulletController* bullet = MakeHomingBullet();
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, nullptr);
    // Eight frames of 0.125 s make one second, so at speed 5 the bullet covers 5 units along x.
    Frames(8);
    EXPECT_NEAR(glm::distance(bullet->transform().position(), Vector3(5.0f, 0.0f, 0.0f)), 0.0f,
                1e-4f);
}

}  // namespace sky::test
