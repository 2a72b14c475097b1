// The rifle enemy's patrol and both variants' turning and shots.
#include <gtest/gtest.h>

#include "combat/path_controller.h"
#include "combat/path_follower.h"
#include "combat/rifle_enemy_controller.h"
#include "combat/sniper_enemy_controller.h"
#include "enemy_fixture.h"
#include "platform/core/vector_math.h"

namespace sky::test {
namespace {

// Leaves the bullet pool to each test, since the dead patrol below is checked without one.
class EnemyVariantsTest : public EnemyTest {
protected:
    // A rifle enemy walking a two-point path along +z, pausing 0.5 s at each point.
    RifleEnemyController* MakePatrol() {
        GameObject* pathObject = world.CreateGameObject("Path");
        auto* path = pathObject->AddComponent<PathController>();
        // The far point comes first, so the enemy, starting at z 0, has a long walk along +z ahead
        // of it instead of standing on its first point.
        for (float z : {20.0f, 0.0f}) {
            GameObject* point = pathObject->CreateChild("Point");
            point->transform().SetPosition(Vector3(0.0f, 0.0f, z));
            path->path.emplace_back(&point->transform());
        }
        auto* enemy = MakeEnemy<RifleEnemyController>("Rifle", Vector3(0.0f));
        // MakeEnemy returns an active enemy. It is switched off again so that the follower has its
        // path and wait time before it is activated.
        enemy->gameObject().SetActive(false);
        auto* follower = enemy->gameObject().AddComponent<PathFollower>();
        follower->currentPath = path;
        follower->waitTime = 0.5f;
        enemy->gameObject().SetActive(true);
        return enemy;
    }
    // The angle from +z is unsigned, so the sign comes from the side: facing +x gives 90, facing
    // -x gives -90. Height is dropped from the forward vector, so a tilt would not show here and
    // needs its own check.
    static float Heading(const EnemyBase& enemy) {
        const Vector3 forward = enemy.transform().forward();
        return mathf::Angle(Vector3(0, 0, 1), Vector3(forward.x, 0, forward.z)) *
               (forward.x < 0 ? -1.0f : 1.0f);
    }
};

TEST_F(EnemyVariantsTest, ARifleEnemyStopsToFaceAndShootItsTargetThenWalksOn) {
    BuildBulletPool(8);
    RifleEnemyController* enemy = MakePatrol();
    // At an eighth of a second a frame this is 1.5 s: 4 frames cover the 0.5 s pause and the rest
    // are spent walking.
    Frames(12);
    ASSERT_TRUE(enemy->pathFollower->isMove);
    EXPECT_TRUE(enemy->animator->GetBool("isMove"));
    const float walked = enemy->transform().position().z;
    EXPECT_GT(walked, 1.0f);

    // Straight to the side of an enemy that walks along +z, so the angle left to turn starts at
    // 90.
    GameObject* target = MakeTarget("Vehicle", enemy->transform().position() + Vector3(6, 0, 0));
    DetectorOf(*enemy).Report(*target);
    Frames(1);
    const Vector3 stoppedAt = enemy->transform().position();
    EXPECT_FALSE(enemy->pathFollower->enabled());
    // Turning at frame time * 4.8 of the remaining angle: 90 degrees, then 0.4 of it left.
    EXPECT_NEAR(Heading(*enemy), 90.0f * 0.6f, 0.5f);
    // The share turned per frame is 0.125 * 4.8 = 0.6, so 36 degrees are left after the first
    // frame and 14.4 after the second, a heading of 75.6.
    Frames(1);
    EXPECT_NEAR(Heading(*enemy), 90.0f * (1 - 0.4f * 0.4f), 0.5f);
    Frames(30);
    EXPECT_EQ(enemy->transform().position(), stoppedAt) << "it stands while it holds a target";
    EXPECT_NEAR(Heading(*enemy), 90.0f, 0.1f);
    EXPECT_NEAR(enemy->transform().forward().y, 0.0f, 1e-5f) << "it never tilts";
    EXPECT_GE(Count("shot"), 1);
    EXPECT_TRUE(enemy->animator->GetBool("isMove")) << "the last walking frame still shows";

    // The detector is not told of any loss: the enemy drops the target by itself once it is this
    // far away, and that lets the patrol resume.
    target->transform().SetPosition(Vector3(40, 0, 0));
    Frames(2);
    EXPECT_TRUE(enemy->pathFollower->enabled());
    Frames(10);
    EXPECT_GT(enemy->transform().position().z, stoppedAt.z) << "the patrol carries on";
}

TEST_F(EnemyVariantsTest, OutsidePlayOnlyTheRiflesPatrolRuns) {
    BuildBulletPool(8);
    // Set before the enemies are made, so none of their frames runs in play.
    GameManager::gameState = GameState::Start;
    RifleEnemyController* rifle = MakePatrol();
    auto* sniper = MakeEnemy<SniperEnemyController>("Sniper", Vector3(10, 0, 0));
    GameObject* target = MakeTarget("Vehicle", Vector3(5, 0, 2));
    Frames(1);
    DetectorOf(*rifle).Report(*target);
    DetectorOf(*sniper).Report(*target);
    const Quaternion sniperFacing = sniper->transform().rotation();
    // The three rounds add up to 72 frames. In play a sniper fires within 40, as the next test
    // shows, so the silence is not just a matter of too little time.
    for (GameState state : {GameState::Start, GameState::Paused, GameState::Finish}) {
        GameManager::gameState = state;
        Frames(24);
        EXPECT_EQ(rifle->radarValue, 5.0f);
        EXPECT_EQ(sniper->radarValue, 5.0f);
        EXPECT_EQ(sniper->transform().rotation(), sniperFacing);
    }
    EXPECT_EQ(Count("shot"), 0);
    // The rifle holds a target, so its patrol stands; without one it walks in any state.
    rifle->OnLostTarget();
    // The state is still Finish from the loop's last round, so the walk measured here happens
    // outside play.
    const float z = rifle->transform().position().z;
    Frames(12);
    EXPECT_GT(rifle->transform().position().z, z);
}

TEST_F(EnemyVariantsTest, ASniperStaysOnItsPostTurnsAndAimsAtTheTarget) {
    BuildBulletPool(8);
    auto* sniper = MakeEnemy<SniperEnemyController>("Sniper", Vector3(2, 0, 2));
    // Level with the sniper and 6 units toward -x, hence the heading of -90 below.
    GameObject* target = MakeTarget("Vehicle", Vector3(-4, 0, 2));
    DetectorOf(*sniper).Report(*target);
    Frames(40);
    EXPECT_EQ(sniper->transform().position(), Vector3(2, 0, 2));
    EXPECT_NEAR(Heading(*sniper), -90.0f, 0.1f);
    ASSERT_GE(Count("shot"), 1);
    // The shot left the muzzle toward the target's own position.
    const BulletController* bullet = nullptr;
    // The target has no collider to stop a bullet, so one can still be in flight here. If several
    // copies are active the last in the list is taken; sniper and target stand still, so their
    // lines agree.
    for (const Ref<GameObject>& copy : ObjectPooler::poolList.at("bullet")) {
        if (copy->activeSelf()) {
            bullet = copy->GetComponent<BulletController>();
        }
    }
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->owner(), &sniper->gameObject());
    EXPECT_EQ(bullet->damage(), 10.0f);
    // Facing -x, the sniper has its muzzle at (1, 1.2, 2), so the aim is (-5, -1.2, 0), slightly
    // downward. A dot product of 1 between unit vectors means the same direction.
    const Vector3 aim = target->transform().position() - sniper->firePoint->position();
    EXPECT_NEAR(glm::dot(bullet->transform().forward(), glm::normalize(aim)), 1.0f, 1e-3f);
}

TEST_F(EnemyVariantsTest, ADeadRifleEnemysPatrolStopsForGood) {
    RifleEnemyController* enemy = MakePatrol();
    Frames(12);
    enemy->ApplyDamage(100.0f, nullptr);
    Frames(1);
    // Read one frame after the death, so movement within that frame is not held against it. The 24
    // frames that follow last 3 s, far longer than the 0.5 s pause, so a patrol that was only
    // waiting would be caught.
    const Vector3 at = enemy->transform().position();
    Frames(24);
    EXPECT_FALSE(enemy->pathFollower->enabled());
    EXPECT_EQ(enemy->transform().position(), at);
}

}  // namespace
}  // namespace sky::test
