/*
 * Drives an enemy's radar by hand and checks what it does to the light, the gauge, the firing and
 * the events. A report from the detector gives the enemy a target and sets the radar to 5; it then
 * fills to 100, and a full radar lets the enemy fire at a steady interval. A target that gets too
 * far away is dropped, after which the radar drains and the enemy is lost at 0. Timing is checked
 * by stepping exact frames and counting lines in the shared trace. Death cuts all this short, and
 * the last test follows the reward for a kill.
 */
#include "combat/enemy_base.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/rifle_enemy_controller.h"
#include "enemy_fixture.h"
#include "platform/core/vector_math.h"

namespace sky::test {
namespace {

using Sentry = RifleEnemyController;  // without a patrol: the radar core and nothing more

struct RadarCase {
    const char* name;
    float fillMultiply;
    float fireDelay;
    int fullAtFrame;  // frames of 1/8 s after the detection
    // Counted from the detection, like fullAtFrame. ShotFrames starts counting where the radar is
    // full, so the test subtracts fullAtFrame: 23 becomes 7.
    std::vector<int> shotFrames;
};

const RadarCase kRadarCases[] = {
    // 5 to 100 at 50 a second is 1.9 s: full in frame 16; a second of full radar later, the
    // first shot, then one a second.
    {"the defaults", 50.0f, 1.0f, 16, {23, 31, 39}},
    {"a faster radar and a quicker trigger", 95.0f, 0.5f, 8, {11, 15, 19, 23, 27, 31, 35, 39}},
};

TEST_F(EnemyTest, TheRadarFillsFromFiveAndAFullRadarFiresEveryFireDelay) {
    BuildBulletPool(10);
    for (const RadarCase& c : kRadarCases) {
        SCOPED_TRACE(c.name);
        // The counts below read the whole trace, so the previous case's shots must go first.
        trace.clear();
        auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
        enemy->radarFillMultiply = c.fillMultiply;
        enemy->fireDelay = c.fireDelay;
        GameObject* target = MakeTarget("Vehicle", Vector3(0.0f, 0.0f, 40.0f));
        // The enemy gets a frame of its own before the report, so the frames counted afterwards
        // all belong to the filling radar.
        Frames(1);
        target->transform().SetPosition(Vector3(0.0f, 0.0f, 6.0f));
        DetectorOf(*enemy).Report(*target);
        EXPECT_EQ(enemy->radarValue, 5.0f);
        // One frame short of full: with the defaults 5 + 50 * 15 / 8 = 98.75, and with the faster
        // radar 5 + 95 * 7 / 8 = 88.125.
        Frames(c.fullAtFrame - 1);
        EXPECT_LT(enemy->radarValue, 100.0f);
        EXPECT_FALSE(enemy->isSeeTarget);
        Frames(1);
        EXPECT_EQ(enemy->radarValue, 100.0f);
        EXPECT_TRUE(enemy->isSeeTarget);
        // The frame that fills the radar already counts toward the delay. With the defaults,
        // frames 16 to 23 are eight frames, or 1 s, so the first shot comes 7 frames after the
        // full one.
        EXPECT_EQ(ShotFrames(39 - c.fullAtFrame), [&] {
            std::vector<int> fromFull;
            for (int frame : c.shotFrames) {
                fromFull.push_back(frame - c.fullAtFrame);
            }
            return fromFull;
        }());
        EXPECT_EQ(Count("radar_filled"), 1);
        EXPECT_EQ(enemy->radarFillImage->fillAmount(), 1.0f);
        world.DestroyImmediate(&enemy->gameObject());
        world.DestroyImmediate(target);
        // Bullets still in flight outlive their enemy, so they are switched off to give the next
        // case a full pool.
        for (const Ref<GameObject>& bullet : ObjectPooler::poolList.at("bullet")) {
            bullet->SetActive(false);
        }
    }
}

// Float frame times never sum to 0.8 s exactly; the shot still leaves in the frame it is due.
TEST_F(EnemyTest, AtSixtyFramesASecondAFullRadarFiresExactlyEveryFireDelay) {
    BuildBulletPool(10);
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    enemy->fireDelay = 0.8f;
    GameObject* target = MakeTarget("Vehicle", Vector3(0.0f, 0.0f, 6.0f));
    DetectorOf(*enemy).Report(*target);
    std::vector<int> shots;
    for (int frame = 1; frame <= 420; ++frame) {  // full radar at 1.9 s, then 6 shots
        const int before = Count("shot");
        Frames(1, 1.0f / 60.0f);
        if (Count("shot") > before) {
            shots.push_back(frame);
        }
    }
    ASSERT_EQ(shots.size(), 6u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        // 0.8 s is 48 frames of 1/60 s. A timer restarted from zero after rounding would drift to
        // 49 now and then, so each gap is checked and not just the average.
        EXPECT_EQ(shots[i] - shots[i - 1], 48) << i;
    }
}

TEST_F(EnemyTest, TheLightAndTheGaugeShowTrackingFiringLosingAndIdle) {
    BuildBulletPool(4);
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    GameObject* target = MakeTarget("Vehicle", Vector3(3.0f, 0.0f, 4.0f));
    int lost = 0;
    enemy->OnEnemyLost.AddListener([&](GameObject* self) {
        EXPECT_EQ(self, &enemy->gameObject());
        ++lost;
    });
    Frames(1);
    EXPECT_EQ(enemy->seeLightRenderer->color(), Color(0.5f, 0.5f, 0.5f, 0.4f))
        << "the authored colour until the first detection";

    DetectorOf(*enemy).Report(*target);
    EXPECT_EQ(Rgb(*enemy), Vector3(0, 0, 1));
    EXPECT_EQ(enemy->seeLightRenderer->color().a, 0.4f) << "the beam keeps its alpha";
    EXPECT_TRUE(enemy->animator->GetBool("isSeeEnemy"));
    Frames(2);
    EXPECT_NEAR(enemy->radarImageBg->transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(enemy->seeLight->forward(), glm::normalize(Vector3(3, -1.2f, 4))), 0.9f)
        << "the light swings toward the target";

    // With the two frames above this makes 16, the frame in which the default radar is full.
    Frames(14);
    ASSERT_TRUE(enemy->isSeeTarget);
    EXPECT_EQ(Rgb(*enemy), Vector3(1, 0, 0));

    target->transform().SetPosition(Vector3(0.0f, 0.0f, 9.5f));
    Frames(1);
    EXPECT_FALSE(enemy->isHaveTarget);
    EXPECT_EQ(Rgb(*enemy), Vector3(0, 0, 1));
    EXPECT_EQ(enemy->radarValue, 100.0f) << "the frame that drops the target drains nothing";
    // The radar drains by 20 / 8 = 2.5 a frame, so 39 frames leave 2.5 and the 40th reaches 0.
    Frames(39);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(enemy->radarValue, 0.0f);
    Frames(1);  // 40 frames of 1/8 s: 5 s at 20 a second
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(Count("enemy_lost"), 1);
    EXPECT_NEAR(Rgb(*enemy).g, 235.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Rgb(*enemy).r, 1.0f);
    EXPECT_FALSE(enemy->animator->GetBool("isSeeEnemy"));
    Frames(2);
    EXPECT_NEAR(enemy->radarImageBg->transform().localScale().x, 0.0f, 1e-5f);
    EXPECT_NEAR(mathf::Angle(enemy->seeLight->localRotation(), mathf::Euler({0.6f, 0, 0})), 0.0f,
                0.01f);
    // The radar stays at 0 through these frames, and the event must mark reaching 0, not being
    // there.
    Frames(8);
    EXPECT_EQ(lost, 1) << "raised once";
}

struct DistanceCase {
    Vector3 target;
    bool kept;
};

TEST_F(EnemyTest, ATargetIsDroppedBeyondNineUnitsFromTheEnemyNotFromItsMuzzle) {
    // The limit of 9 is inclusive. In the last case 36 + 36 + 9.61 = 81.61 is just over 81, while
    // without the height it would be 45.61 and the target would be kept.
    const DistanceCase cases[] = {
        {{0.0f, 0.0f, 9.0f}, true},
        {{0.0f, 0.0f, 9.01f}, false},
        {{0.0f, 0.0f, -9.0f}, true},  // 10 units behind the muzzle
        {{6.0f, 6.0f, 3.1f}, false},  // height counts too
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << " " << c.target.y << " " << c.target.z);
        auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
        GameObject* target = MakeTarget("Vehicle", c.target);
        // A report is accepted at whatever distance; the check comes with the next frame.
        DetectorOf(*enemy).Report(*target);
        Frames(1);
        EXPECT_EQ(enemy->isHaveTarget, c.kept);
        world.DestroyImmediate(&enemy->gameObject());
        world.DestroyImmediate(target);
    }
}

TEST_F(EnemyTest, OneTargetAtATimeAndADroppedOneIsTakenOnlyWhenReportedAgain) {
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    GameObject* first = MakeTarget("First", Vector3(0.0f, 0.0f, 4.0f));
    GameObject* second = MakeTarget("Second", Vector3(0.0f, 0.0f, 5.0f));
    std::vector<GameObject*> detected;
    enemy->OnEnemyDetected.AddListener([&](GameObject* obj) { detected.push_back(obj); });
    HandDetector& detector = DetectorOf(*enemy);
    detector.Report(*first);
    Frames(16);
    detector.Report(*second);
    EXPECT_EQ(enemy->currentTarget.Get(), &first->transform());
    EXPECT_EQ(enemy->radarValue, 100.0f) << "the second detection does not restart the radar";

    detector.ReportLost(*first);
    Frames(1);
    EXPECT_TRUE(enemy->isHaveTarget) << "leaving the view does not drop a target";
    first->transform().SetPosition(Vector3(0.0f, 0.0f, 12.0f));
    Frames(1);
    EXPECT_FALSE(enemy->isHaveTarget);
    // Sixteen frames at 2.5 each drain 40 from the full radar.
    Frames(16);
    EXPECT_FALSE(enemy->isHaveTarget) << "the second, still listed, is not picked up";
    EXPECT_EQ(detected, (std::vector<GameObject*>{first}));

    // Draining from 100 for 2 s leaves 60; a new report starts over from 5.
    ASSERT_NEAR(enemy->radarValue, 60.0f, 1e-4f);
    detector.Report(*first);  // reported anew, though still too far: taken, dropped next frame
    EXPECT_EQ(enemy->radarValue, 5.0f);
    EXPECT_EQ(detected.size(), 2u);
    EXPECT_EQ(Count("enemy_detected"), 2);
}

TEST_F(EnemyTest, DamageKillsAtZeroAndADeadEnemyFiresNoMoreAndSensesNothing) {
    BuildBulletPool(4);
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    GameObject* target = MakeTarget("Vehicle", Vector3(0.0f, 0.0f, 5.0f));
    HandDetector& detector = DetectorOf(*enemy);
    detector.Report(*target);
    // The first shot is due in frame 23 and the second in frame 31, so exactly one has been fired.
    Frames(24);
    ASSERT_EQ(Count("shot"), 1);

    enemy->ApplyDamage(60.0f, nullptr);
    EXPECT_FALSE(enemy->isDeath);
    enemy->ApplyDamage(40.0f, target);
    EXPECT_TRUE(enemy->isDeath) << "exactly 0 kills";
    EXPECT_EQ(enemy->health, 0.0f);
    enemy->ApplyDamage(40.0f, nullptr);
    EXPECT_EQ(enemy->health, 0.0f) << "a dead enemy takes no more damage";
    EXPECT_EQ(Count("damage"), 2);
    EXPECT_EQ(Count("enemy_killed"), 1);
    const std::vector<HapticStyle> played = Haptics::Recording()->Played();
    // Counts this one style, so haptics of other styles do not matter. The third ApplyDamage must
    // not add another.
    EXPECT_EQ(std::count(played.begin(), played.end(), HapticStyle::RigidImpact), 1);

    EXPECT_FALSE(detector.enabled());
    // The collider is moved 100 units down, out of the way of bullets, so the check is on its
    // centre and not on whether it is enabled.
    EXPECT_EQ(enemy->enemyCollider->center, Vector3(0.0f, -100.0f, 0.0f));
    EXPECT_FALSE(enemy->seeLight->gameObject().activeSelf());
    EXPECT_FALSE(enemy->radarImageBg->gameObject().activeSelf());
    EXPECT_TRUE(enemy->animator->IsTriggerSet("Death"));

    // A living enemy would fire in frames 31, 39 and 47 within this stretch.
    Frames(24);
    EXPECT_EQ(Count("shot"), 1) << "no more firing";

    // A detector fed by triggers goes on reporting while switched off: the reports change
    // nothing.
    GameObject* other = MakeTarget("Other", Vector3(0.0f, 0.0f, 3.0f));
    detector.ReportLost(*target);
    detector.Report(*other);
    detector.Report(*target);
    // Death does not clear the target: it stays the one held at that moment, whatever the detector
    // reports later.
    EXPECT_EQ(enemy->currentTarget.Get(), &target->transform());
    const float radar = enemy->radarValue;
    Frames(4);
    EXPECT_EQ(enemy->radarValue, radar);
    EXPECT_EQ(Count("enemy_detected"), 1);
}

TEST_F(EnemyTest, ADeadEnemyRaisesNoPlayerDetection) {
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    GameObject* target = MakeTarget("Vehicle", Vector3(0.0f, 0.0f, 5.0f));
    int detections = 0;
    enemy->OnEnemyDetected.AddListener([&](GameObject*) { ++detections; });
    enemy->ApplyDamage(100.0f, nullptr);
    // Taken after the death, so the comparison below is about the report alone.
    const Vector3 light = Rgb(*enemy);
    DetectorOf(*enemy).Report(*target);
    EXPECT_FALSE(enemy->isHaveTarget);
    EXPECT_EQ(enemy->radarValue, 0.0f);
    EXPECT_EQ(Rgb(*enemy), light);
    EXPECT_EQ(detections, 0);
}

TEST_F(EnemyTest, AnExhaustedBulletPoolSkipsTheShotAndTheNextFreeBulletFiresAgain) {
    BuildBulletPool(1);
    auto* enemy = MakeEnemy<Sentry>("Sentry", Vector3(0.0f));
    enemy->fireDelay = 0.5f;
    // Far enough that a bullet at 5 a second expires (2 s) before it arrives.
    GameObject* target = MakeTarget("Vehicle", Vector3(0.0f, 0.0f, 8.9f));
    DetectorOf(*enemy).Report(*target);
    // With shots due in frames 19, 23, 27, 31, 35 and 39, a skipped shot still uses up its turn.
    // Firing therefore resumes on the beat at 39, not in the frame in which the bullet becomes
    // free.
    const std::vector<int> shots = ShotFrames(40);
    // Full in frame 16, shots due every 4 frames from frame 19; the one bullet is away for
    // 17 frames, so the shots due meanwhile are skipped.
    EXPECT_EQ(shots, (std::vector<int>{19, 39}));
    EXPECT_EQ(Count("error"), 0);
}

TEST_F(EnemyTest, AKillEarnsItsRewardOnceWithCoinsFromWhereTheEnemyStood) {
    auto* game = world.CreateGameObject("Managers")->AddComponent<GameManager>();
    GameManager::gameState = GameState::InGame;
    std::vector<std::pair<Vector3, int>> flights;
    game->OnMoneyEarned.AddListener(Callback<Vector3, int>(
        [&](Vector3 where, int amount) { flights.emplace_back(where, amount); }));
    const Vector3 stood(4.0f, 0.0f, -2.0f);
    auto* enemy = MakeEnemy<Sentry>("Sentry", stood);
    enemy->killMoney = 15;
    enemy->ApplyDamage(100.0f, nullptr);
    // The second blow lands on a dead enemy and must not pay again, which is why one flight, one
    // money event and a total of 15 are expected.
    enemy->ApplyDamage(100.0f, nullptr);
    EXPECT_EQ(flights, (std::vector<std::pair<Vector3, int>>{{stood, 15}}));
    EXPECT_EQ(PlayerStats::Money(), 15);
    EXPECT_EQ(Count("money"), 1);
}

}  // namespace
}  // namespace sky::test
