/*
 * Throws a ball at a wall that carries the spawner and counts the pooled effects that become
 * active. ThrowAtWall sets up both objects, so a test differs by the ball's tag and by the size of
 * its pool. BuildPools must come first, because ActiveEffects looks the "dust" pool up with at().
 */
#include "combat/collision_particle_spawner.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace sky::test {
namespace {

class CollisionParticleSpawnerTest : public CombatTest {
protected:
    // A static wall with the spawner and a ball of the given tag thrown at it.
    GameObject* ThrowAtWall(const char* tag) {
        GameObject* wall = MakeWall("Wall", Vector3(0.0f), false);
        auto* spawner = wall->AddComponent<CollisionParticleSpawner>();
        spawner->acceptedTag = "Bullet";
        spawner->particlePoolKey = "dust";
        GameObject* ball = world.CreateGameObject("Ball");
        ball->SetTag(tag);
        ball->transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* body = ball->AddComponent<Rigidbody>();
        body->useGravity = false;
        // The ball's underside starts at y = 1.5 and the wall's top is at y = 1. At 8 units a
        // second the gap closes in 1/16 s, within the first frame.
        body->SetVelocity(Vector3(0.0f, -8.0f, 0.0f));
        return ball;
    }
    static int ActiveEffects() {
        int count = 0;
        for (const Ref<GameObject>& effect : ObjectPooler::poolList.at("dust")) {
            count += effect->activeSelf() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CollisionParticleSpawnerTest, ATaggedHitPlacesAnEffectAtTheContactForTwoSeconds) {
    BuildPools({{"dust", EffectTemplate("Dust"), 2, ExpandType::None}});
    ThrowAtWall("Bullet");
    Frames(2);
    ASSERT_EQ(ActiveEffects(), 1);
    const Vector3 at = ObjectPooler::poolList.at("dust")[0]->transform().position();
    EXPECT_NEAR(at.y, 1.0f, 0.15f) << "on the wall's top face";
    // Sixteen frames of 1/8 s are the effect's 2 s.
    Frames(16);
    EXPECT_EQ(ActiveEffects(), 0) << "returned to its pool after 2 s";
}

TEST_F(CollisionParticleSpawnerTest, OtherTagsSpawnNothing) {
    BuildPools({{"dust", EffectTemplate("Dust"), 2, ExpandType::None}});
    ThrowAtWall("Untagged");
    Frames(2);
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(CollisionParticleSpawnerTest, AnEmptyPoolSpawnsNothingAndRaisesNothing) {
    BuildPools({{"dust", EffectTemplate("Dust"), 0, ExpandType::None}});
    ThrowAtWall("Bullet");
    // Long enough for the hit and for the 2 s after which an effect would have been returned.
    Frames(20);
    for (const nlohmann::json& line : trace) {
        EXPECT_NE(line["ev"], "error") << line.dump();
    }
}

}  // namespace
}  // namespace sky::test
