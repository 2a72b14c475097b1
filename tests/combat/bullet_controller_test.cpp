/*
 * Fires bullets through a world stepped in frames of 1/8 s and checks where each one ends, whom it
 * damages and what it leaves behind. SetUp builds a pool of two hit effects, the fixture's
 * MakeBullet supplies an unfired bullet, and Fire sets it going before Frames moves the clock on.
 * A flight ends by age or by a touch, and either end can show an effect from the pool named in
 * hitParticlePoolKey, which ActiveHitEffect then looks up.
 */
#include "combat/bullet_controller.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace sky::test {
namespace {

class BulletControllerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        BuildPools({{"hit", EffectTemplate("Hit"), 2, ExpandType::None}});
    }
    static GameObject* ActiveHitEffect() {
        // The first active copy wins, so an effect left on from earlier would hide a newer one.
        // The lookup with at() throws if the pool was not built.
        for (const Ref<GameObject>& effect : ObjectPooler::poolList.at("hit")) {
            if (effect->activeSelf()) {
                return effect.Get();
            }
        }
        return nullptr;
    }
};

struct FlightCase {
    const char* name;
    // Its length does not affect the speed: (0, 0, 0.5) at speed 4 covers 4 * 2.125 = 8.5 units.
    Vector3 direction;
    float speed;
    Vector3 expiresAt;  // where it stands when the age first passes 2 s (17 frames of 1/8 s)
};

const FlightCase kFlights[] = {
    {"straight ahead", {20.0f, 0.0f, 0.0f}, 5.0f, {10.625f, 0.0f, 0.0f}},
    {"any length of direction", {0.0f, 0.0f, 0.5f}, 4.0f, {0.0f, 0.0f, 8.5f}},
    {"a zero direction stays put", {0.0f, 0.0f, 0.0f}, 5.0f, {0.0f, 0.0f, 0.0f}},
};

TEST_F(BulletControllerTest, FliesStraightExpiresAfterTwoSecondsAndShowsItsHitEffectThere) {
    for (const FlightCase& c : kFlights) {
        SCOPED_TRACE(c.name);
        BulletController* bullet = MakeBullet(Vector3(0.0f), c.speed);
        bullet->hitParticlePoolKey = "hit";
        bullet->Fire(c.direction, 10.0f, nullptr);
        // An eighth is a power of two, so 16 frames add up to exactly 2 s without rounding. The
        // age has to exceed 2 s, which happens in the 17th frame.
        Frames(16);
        ASSERT_TRUE(bullet->gameObject().activeSelf()) << "an age of exactly 2 s still flies";
        Frames(1);
        EXPECT_FALSE(bullet->gameObject().activeSelf());
        const Vector3 at = bullet->transform().position();
        EXPECT_NEAR(glm::distance(at, c.expiresAt), 0.0f, 1e-4f);
        GameObject* effect = ActiveHitEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(glm::distance(effect->transform().position(), at), 0.0f, 1e-4f);
        EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying());
        // Switched off by hand so that ActiveHitEffect cannot return this one in the next case.
        effect->SetActive(false);
        world.DestroyImmediate(&bullet->gameObject());
    }
}

TEST_F(BulletControllerTest, FireFacesTheDirectionAndResetsTheAgeOfAReusedBullet) {
    BulletController* bullet = MakeBullet(Vector3(0.0f));
    EXPECT_EQ(&bullet->SetSpeed(12.0f), bullet);
    bullet->Fire(Vector3(0.0f, 0.0f, -3.0f), 20.0f, nullptr);
    EXPECT_NEAR(glm::distance(bullet->transform().forward(), Vector3(0, 0, -1)), 0.0f, 1e-5f);
    Frames(17);
    ASSERT_FALSE(bullet->gameObject().activeSelf());

    bullet->gameObject().SetActive(true);
    // The first flight ended at z = -25.5 (12 * 2.125) and Fire takes no position, so the bullet
    // is put back by hand.
    bullet->transform().SetPosition(Vector3(0.0f));
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 5.0f, nullptr);
    EXPECT_EQ(bullet->lifeCounter(), 0.0f);
    // Had the age carried on from 2.125 s, the bullet would be spent in the first of these frames.
    Frames(8);
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    EXPECT_NEAR(bullet->transform().position().x, 12.0f, 1e-4f) << "8 frames of 1/8 s at 12";
}

TEST_F(BulletControllerTest, ATouchHandsTheDamageToTheTouchedObjectAndSpendsTheBullet) {
    GameObject* shooter = world.CreateGameObject("Shooter");
    GameObject* target = MakeWall("Target", Vector3(3.0f, 0.0f, 0.0f), true);
    BulletController* bullet = MakeBullet(Vector3(0.0f));
    bullet->hitParticlePoolKey = "hit";
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, shooter);
    Frames(8);

    const auto& hits = target->GetComponent<DamageRecorder>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, 10.0f);
    EXPECT_EQ(hits[0].second, shooter);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    GameObject* effect = ActiveHitEffect();
    ASSERT_NE(effect, nullptr);
    // The wall's near face is at x = 2. Three frames of 0.625 bring the bullet's centre to 1.875
    // and its front to 1.975, just short; the fourth brings the centre to 2.5, the furthest it may
    // be when the touch is noticed.
    EXPECT_LE(effect->transform().position().x, 2.5f) << "shown where the bullet met the wall";
}

TEST_F(BulletControllerTest, OnlyTheOwnersOwnColliderIsPassedThrough) {
    // The owner's collider around the muzzle, a wall behind it and a child part of the owner
    // further on.
    GameObject* owner = MakeWall("Owner", Vector3(0.0f), true);
    GameObject* part = MakeWall("Part", Vector3(6.0f, 0.0f, 0.0f), false, 0.5f);
    part->transform().SetParent(&owner->transform(), true);
    BulletController* bullet = MakeBullet(Vector3(0.0f));
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, owner);
    Frames(4);
    EXPECT_TRUE(bullet->gameObject().activeSelf()) << "it leaves its owner's collider";
    EXPECT_TRUE(owner->GetComponent<DamageRecorder>()->hits.empty());
    // Ten frames would take it to x = 6.25, through the part's face at 5.5. Ignoring the owner's
    // whole hierarchy instead of its own collider would let it fly on.
    Frames(6);
    EXPECT_FALSE(bullet->gameObject().activeSelf()) << "a child of the owner consumes it";
    EXPECT_LT(bullet->transform().position().x, 6.0f);
}

TEST_F(BulletControllerTest, AWallWithoutAReceiverConsumesItAndAnExhaustedEffectPoolShowsNothing) {
    // These two calls take both copies, and ExpandType::None lets the pool make no third.
    ObjectPooler::GetPoolObject("hit", true, Vector3(0.0f), Vector3(0.0f));
    ObjectPooler::GetPoolObject("hit", true, Vector3(0.0f), Vector3(0.0f));
    MakeWall("Wall", Vector3(3.0f, 0.0f, 0.0f), false);
    BulletController* bullet = MakeBullet(Vector3(0.0f));
    bullet->hitParticlePoolKey = "hit";
    bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, nullptr);
    Frames(8);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    for (const nlohmann::json& line : trace) {
        EXPECT_NE(line["ev"], "error") << line.dump();
    }
}

TEST_F(BulletControllerTest, ABulletMadeForOneShotIsDestroyedOnceSpent) {
    for (bool hits : {false, true}) {
        SCOPED_TRACE(hits ? "by a hit" : "by expiry");
        GameObject* wall = hits ? MakeWall("Wall", Vector3(3.0f, 0.0f, 0.0f), false) : nullptr;
        BulletController* bullet = MakeBullet(Vector3(0.0f));
        bullet->destroyWhenSpent = true;
        // The handle reads as empty once the object is destroyed, whereas the raw bullet pointer
        // would dangle and must not be used after the frames below.
        Ref<GameObject> handle(&bullet->gameObject());
        bullet->Fire(Vector3(1.0f, 0.0f, 0.0f), 10.0f, nullptr);
        Frames(18);
        EXPECT_TRUE(handle.IsEmpty());
        if (wall != nullptr) {
            world.DestroyImmediate(wall);
        }
    }
}

}  // namespace
}  // namespace sky::test
