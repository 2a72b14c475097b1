/*
 * Fires a ShotEmitter in a small combat world and reads the outcome off the bullets in flight. A
 * test of the fixture first builds the pool tagged "shot", then the emitter that draws on it by
 * that tag, and only then advances the frames. Heading, owner, damage and muzzle height are
 * checked on the bullets, while shotCount tells how many shots the emitter has worked through. The
 * last test needs no world, since it calls the static FanAngle directly.
 */
#include "combat/shot_emitter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat_fixture.h"
#include "platform/core/vector_math.h"

namespace sky::test {
namespace {

class ShotEmitterTest : public CombatTest {
protected:
    // A pool of `count` bullets under the tag "shot", with nothing to hit each other with.
    void BuildBulletPool(int count) {
        auto root = GameObject::CreateTemplate("Shot");
        root->AddComponent<BulletController>()->speed = 4.0f;
        // ExpandType::None fixes the pool at `count` bullets; the exhaustion test relies on it to
        // see shots skipped. The speed is set before the template is moved away.
        BuildPools({{"shot", Keep("shot", std::move(root)), count, ExpandType::None}});
    }
    // An emitter 5 units up, facing +x.
    ShotEmitter* MakeEmitter(float shotsPerSecond, float spread) {
        GameObject* object = world.CreateGameObject("Emitter");
        object->transform().SetPosition(Vector3(0, 5, 0));
        object->transform().SetRotation(mathf::Euler(Vector3(0, 90, 0)));
        auto* emitter = object->AddComponent<ShotEmitter>();
        emitter->bulletPoolKey = "shot";
        emitter->shotsPerSecond = shotsPerSecond;
        emitter->spreadAngle = spread;
        emitter->damage = 3.0f;
        return emitter;
    }
    // Idle pooled bullets are not found: 16 shots from a pool of 40 must give 16 here.
    std::vector<BulletController*> Flying() {
        std::vector<BulletController*> found;
        world.FindObjectsOfType<BulletController>(found);
        return found;
    }
};

TEST_F(ShotEmitterTest, FiresItsRateAcrossTheFanAlongItsForwardAxis) {
    // 8 frames of 0.125 s make 1 s, so 16 shots; with 40 bullets none is skipped.
    BuildBulletPool(40);
    ShotEmitter* emitter = MakeEmitter(16.0f, 60.0f);  // two shots in each 0.125 s frame
    Frames(8);
    const std::vector<BulletController*> flying = Flying();
    ASSERT_EQ(flying.size(), 16u);
    std::set<float> headings;
    for (const BulletController* bullet : flying) {
        const Vector3 heading = bullet->transform().forward();
        EXPECT_NEAR(heading.y, 0.0f, 1e-5f) << "turned about the emitter's up axis only";
        EXPECT_GE(heading.x, std::cos(glm::radians(30.0f)) - 1e-5f) << "within the fan";
        EXPECT_EQ(bullet->owner(), &emitter->gameObject());
        EXPECT_EQ(bullet->damage(), 3.0f);
        EXPECT_NEAR(bullet->firedFrom().y, 5.0f, 1e-5f);
        // Within 30 degrees of +x the sideways part z alone tells headings apart, so equal angles
        // would collapse in the set.
        headings.insert(heading.z);
    }
    EXPECT_EQ(headings.size(), 16u) << "no two shots of the fan alike";
    EXPECT_EQ(emitter->shotCount, 16);
}

TEST_F(ShotEmitterTest, AnExhaustedPoolSkipsShotsAndTheStreamGoesOnOnceBulletsAreBack) {
    BuildBulletPool(4);
    ShotEmitter* emitter = MakeEmitter(8.0f, 0.0f);  // one shot a frame, straight ahead
    Frames(8);
    EXPECT_EQ(Flying().size(), 4u);
    EXPECT_EQ(emitter->shotCount, 8) << "the skipped shots still count toward the fan";
    Frames(16);  // 2 s: the first four are spent and back in the pool
    EXPECT_EQ(Flying().size(), 4u);
    for (const BulletController* bullet : Flying()) {
        // A bullet of the first burst would be over 2 s old by now, so an age below 1 s proves a
        // later shot.
        EXPECT_LT(bullet->lifeCounter(), 1.0f) << "new shots, not the old ones";
    }
}

TEST(ShotEmitterFan, SpreadsShotsEvenlyAcrossTheFan) {
    EXPECT_FLOAT_EQ(ShotEmitter::FanAngle(0, 60.0f), -30.0f);
    EXPECT_EQ(ShotEmitter::FanAngle(7, 0.0f), 0.0f);
    int left = 0;
    for (int n = 0; n < 100; ++n) {
        const float angle = ShotEmitter::FanAngle(n, 60.0f);
        // The range is half open: -30 is reached by shot 0, +30 by none.
        ASSERT_GE(angle, -30.0f);
        ASSERT_LT(angle, 30.0f);
        left += angle < 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(left, 50, 2) << "as many shots to each side";
}

}  // namespace
}  // namespace sky::test
