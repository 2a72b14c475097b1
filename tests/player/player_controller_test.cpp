/*
 * Drives the vehicle's targeting, its gun and its aim counter from outside and checks what the
 * controller records. The targeting tests write the detector's list by hand, then step frames of a
 * chosen length and note in which of them a shot leaves. The aim counter tests call the
 * controller's stay and leave handlers directly, so counting needs no frames; frames are run there
 * only to let the counter's grow and shrink animations play. Both groups share the vehicle that
 * the fixture builds afresh for each test, in play and with its gun inactive.
 */
#include "player/player_controller.h"

#include <gtest/gtest.h>

#include "platform/core/vector_math.h"
#include "platform/haptics/haptics.h"
#include "vehicle_fixture.h"

namespace sky::test {
namespace {

class TargetingTest : public VehicleTest {
protected:
    // Exact in binary and half of the gun's 0.2 s, so the countdown reaches 0 exactly.
    static constexpr float kShotFrame = 0.1f;

    // The fixture leaves the gun object inactive, so a test that expects shots needs both the flag
    // and the active object before its first frame.
    void GiveGun() {
        player->isHaveGun = true;
        gun->SetActive(true);
    }
    static std::size_t SoftHaptics() { return HapticsOf(HapticStyle::SoftImpact); }
};

TEST_F(TargetingTest, TheFirstEnemyDetectedIsKeptUntilLostThenAnotherListedOneTakesOver) {
    GameObject* first = Enemy("First", Vector3(5.0f, 0.0f, 0.0f));
    GameObject* second = Enemy("Second", Vector3(-5.0f, 0.0f, 0.0f));
    detector->Add(*first);
    detector->Add(*second);
    EXPECT_TRUE(player->isSeeEnemy);
    EXPECT_EQ(player->currentTarget.Get(), &first->transform());

    // Losing the target hands over to another entry still in the list; only when the list runs
    // empty does the enemy flag drop.
    detector->Lose(*first);
    EXPECT_TRUE(player->isSeeEnemy);
    EXPECT_EQ(player->currentTarget.Get(), &second->transform());

    detector->Lose(*second);
    EXPECT_FALSE(player->isSeeEnemy);
}

TEST_F(TargetingTest, LosingAnEnemyThatIsNotTheTargetChangesNothing) {
    GameObject* first = Enemy("First", Vector3(5.0f, 0.0f, 0.0f));
    GameObject* second = Enemy("Second", Vector3(-5.0f, 0.0f, 0.0f));
    detector->Add(*first);
    detector->Add(*second);
    // The lost entry is compared with the current target, so removing a bystander must neither
    // clear the flag nor start a new choice.
    detector->Lose(*second);
    EXPECT_TRUE(player->isSeeEnemy);
    EXPECT_EQ(player->currentTarget.Get(), &first->transform());
}

TEST_F(TargetingTest, ADestroyedTargetIsStillRecognisedWhenTheDetectorLosesIt) {
    GameObject* first = Enemy("First", Vector3(5.0f, 0.0f, 0.0f));
    GameObject* second = Enemy("Second", Vector3(-5.0f, 0.0f, 0.0f));
    detector->Add(*first);
    detector->Add(*second);
    world.DestroyImmediate(first);
    // The object is gone, so the entry is removed by its place in the list: first was added first
    // and sits at 0. The controller must still match this dead entry to its target, or it would
    // keep aiming at nothing instead of moving on to second.
    detector->LoseAt(0);
    EXPECT_TRUE(player->isSeeEnemy);
    EXPECT_EQ(player->currentTarget.Get(), &second->transform());
}

TEST_F(TargetingTest, ADestroyedEntryStillListedIsNeverTakenAsTheNextTarget) {
    // Whichever entry the draw picks, the live one is the next target.
    for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        // Fixing the seed makes each round repeatable, and eight different seeds vary the draw
        // between the dead entry and the live one.
        Random::InitState(seed);
        GameObject* first = Enemy("First", Vector3(5.0f, 0.0f, 0.0f));
        GameObject* dead = Enemy("Dead", Vector3(0.0f, 0.0f, 5.0f));
        GameObject* live = Enemy("Live", Vector3(-5.0f, 0.0f, 0.0f));
        detector->Add(*first);
        detector->Add(*dead);
        detector->Add(*live);
        world.DestroyImmediate(dead);
        detector->Lose(*first);
        EXPECT_TRUE(player->isSeeEnemy);
        EXPECT_EQ(player->currentTarget.Get(), &live->transform());
        // Empties the list for the next seed. With first and live removed, the dead entry is the
        // only one left, so it is at index 0. An entry left behind would stop the next round's
        // first enemy from being the first one detected.
        detector->Lose(*live);
        detector->LoseAt(0);
        world.DestroyImmediate(first);
        world.DestroyImmediate(live);
    }
}

TEST_F(TargetingTest, WithTheGunTheFirstShotLeavesAtOnceThenOneEveryFireTime) {
    GiveGun();
    GameObject* enemy = Enemy("Enemy", Vector3(0.0f, -1.0f, 10.0f));
    detector->Add(*enemy);
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 8; ++frame) {
        // Comparing the number of live bullets works here because the eight frames last 0.8 s,
        // less than the 2 s a shot flies, so none expires and hides a new one.
        const std::size_t before = Bullets().size();
        Frames(1, kShotFrame);
        if (Bullets().size() > before) {
            shotFrames.push_back(frame);
        }
    }
    // The countdown starts at 0, so frame 1 fires and sets it to 0.2 s; frame 2 leaves 0.1 s,
    // frame 3 reaches 0 and fires again.
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(SoftHaptics(), 4u);

    // Bullets are listed in creation order, so the last is the shot of frame 7, which has already
    // flown for a while by the end of frame 8.
    BulletController& shot = *Bullets().back();
    EXPECT_FLOAT_EQ(shot.speed, 12.0f);
    EXPECT_FLOAT_EQ(shot.damage(), 20.0f);
    EXPECT_EQ(shot.owner(), body);
    EXPECT_TRUE(shot.destroyWhenSpent);
    // The newest shot flies from where it left straight at the enemy.
    const Vector3 toEnemy =
        mathf::Normalized(enemy->transform().position() - shot.transform().position());
    // The dot product of two unit vectors is the cosine of the angle between them, so 1 means the
    // same direction. The gun's looser bound of 0.999 below allows about 2.6 degrees.
    EXPECT_NEAR(glm::dot(shot.transform().forward(), toEnemy), 1.0f, 1e-5f);
    // The gun looked at the enemy when it fired; the model's wobble of the same frame turns it
    // a little since.
    const Vector3 gunToEnemy =
        mathf::Normalized(enemy->transform().position() - gun->transform().position());
    EXPECT_GT(glm::dot(gun->transform().forward(), gunToEnemy), 0.999f);
}

struct CadenceCase {
    int framesPerSecond;
    int gap;  // frames between shots: 0.2 s of frames, rounded up
};

// Float frame times do not sum to 0.2 s exactly (twelve of 1/60 s leave +1.1e-8 of the
// countdown): the shot still leaves in the frame its 0.2 s are up, never one frame later.
TEST_F(TargetingTest, AtEveryFrameRateShotsLeaveTheFrameTheirFireTimeIsUp) {
    // At 144 frames per second 0.2 s is 28.8 frames, so a shot waits for the 29th. The fifth gap
    // also shows that the countdown restarts at the full 0.2 s: carrying the overshoot along would
    // put that shot in frame 144 (5 * 28.8) instead of 145.
    const CadenceCase cases[] = {{60, 12}, {50, 10}, {30, 6}, {144, 29}};
    GiveGun();
    GameObject* enemy = Enemy("Enemy", Vector3(0.0f, -1.0f, 10.0f));
    for (const CadenceCase& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        // Without a target the countdown stands still, so the rest left by the previous rate would
        // delay this rate's first shot past frame 0.
        player->fireDelay = 0.0f;
        detector->Add(*enemy);
        const float frame = 1.0f / static_cast<float>(c.framesPerSecond);
        std::vector<int> shotFrames;
        for (int i = 0; i <= 5 * c.gap; ++i) {
            // Counts shot events, not live bullets: the four rates together run for about 4 s, so
            // older bullets expire on the way, and one vanishing in the frame of a new shot would
            // hide it.
            const std::size_t before = Events("shot").size();
            Frames(1, frame);
            if (Events("shot").size() > before) {
                shotFrames.push_back(i);
            }
        }
        std::vector<int> expected;
        for (int shot = 0; shot <= 5; ++shot) {
            expected.push_back(shot * c.gap);
        }
        EXPECT_EQ(shotFrames, expected);
        detector->Lose(*enemy);
    }
}

TEST_F(TargetingTest, SpentShotsAreDestroyed) {
    GiveGun();
    // Straight up and out of reach: at speed 12 a shot covers 24 units in its 2 s, so neither the
    // ground nor the enemy at 40 can end it early.
    GameObject* enemy = Enemy("Enemy", Vector3(0.0f, 40.0f, 0.0f));
    detector->Add(*enemy);
    Frames(1, kShotFrame);
    // Taking the target away after one shot keeps the gun from adding newer bullets that would
    // still be flying at the end.
    detector->Lose(*enemy);
    ASSERT_EQ(Roots("PlayerBullet").size(), 1u);
    Frames(22, kShotFrame);  // past the 2 s a shot flies
    EXPECT_TRUE(Roots("PlayerBullet").empty());
}

TEST_F(TargetingTest, WithoutTargetTheCountdownWaitsAndCarriesOverToTheNextTarget) {
    GiveGun();
    GameObject* first = Enemy("First", Vector3(0.0f, 0.0f, 10.0f));
    detector->Add(*first);
    Frames(2, kShotFrame);  // a shot, then 0.1 s of the next countdown
    ASSERT_EQ(Bullets().size(), 1u);
    detector->Lose(*first);
    // Half a second passes, more than the 0.1 s left, yet the countdown must neither move nor fire
    // while there is no target.
    Frames(5, kShotFrame);
    EXPECT_EQ(Bullets().size(), 1u);
    EXPECT_FLOAT_EQ(player->fireDelay, 0.1f);

    detector->Add(*Enemy("Second", Vector3(0.0f, 0.0f, -10.0f)));
    Frames(1, kShotFrame);
    EXPECT_EQ(Bullets().size(), 2u) << "the rest of the countdown ran out in this frame";
}

TEST_F(TargetingTest, WithoutTheGunATargetIsTakenButNeverFiredAtNorTurnedTo) {
    // The enemy stands to the side on purpose: one straight ahead would leave even an aimed gun
    // unrotated, and the last check would prove nothing.
    detector->Add(*Enemy("Enemy", Vector3(10.0f, 0.0f, 0.0f)));
    Frames(10, kShotFrame);
    EXPECT_TRUE(player->isSeeEnemy);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(SoftHaptics(), 0u);
    EXPECT_EQ(gun->transform().localRotation(), kQuaternionIdentity);
}

TEST_F(TargetingTest, OutOfPlayTheGunHoldsFire) {
    GiveGun();
    GameManager::gameState = GameState::Paused;
    detector->Add(*Enemy("Enemy", Vector3(10.0f, 0.0f, 0.0f)));
    Frames(10, kShotFrame);
    EXPECT_TRUE(Bullets().empty());
    GameManager::gameState = GameState::InGame;
    // The target was taken during the pause and the countdown is still at 0, so the first frame
    // back in play fires.
    Frames(1, kShotFrame);
    EXPECT_EQ(Bullets().size(), 1u);
}

// The aim counter, fed the aim volume's reports directly: each report adds one physics step.
class AimCounterTest : public VehicleTest {
protected:
    // No frame runs between reports, so the count advances by 0.02 s a report while animations
    // stand still.
    void Stay(Collider& other, int reports = 1) {
        for (int i = 0; i < reports; ++i) {
            player->OnAimStayTrigger(other);
        }
    }
    float Scale() const { return aimCounter->transform().localScale().x; }
};

// The two report numbers are neighbours, which pins the completion to a single step.
struct CountCase {
    const char* tag;
    int reportsShort;  // not yet collected after this many reports
    int reportsDone;   // collected by this many
    const char* collected;
};

class AimCountTable : public AimCounterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AimCountTable, ACountFillsOverItsTimeThenCollectsOnce) {
    const CountCase& c = GetParam();
    Collider& target = *Collectable("Target", c.tag);
    Stay(target, c.reportsShort);
    EXPECT_TRUE(player->collected.empty());
    EXPECT_TRUE(player->isSeeCollectable);
    // Reports add up, so only the difference is sent to reach reportsDone in all.
    Stay(target, c.reportsDone - c.reportsShort);
    // Comparing the whole list also fails if the target is collected twice. The chest's 13 steps
    // make 0.26 s of 0.25 s, yet the fill below must read 1, not 1.04.
    EXPECT_EQ(player->collected, (std::vector<std::string>{c.collected}));
    EXPECT_FALSE(player->isSeeCollectable);
    EXPECT_NEAR(counterFill->fillAmount(), 1.0f, 1e-5f);
}

// 0.02 s a step: 3 s is 150 steps (their float sum falls 2e-6 short of 3), 0.25 s is 13 (12.5
// rounded up).
INSTANTIATE_TEST_SUITE_P(Tags, AimCountTable,
                         ::testing::Values(CountCase{"Hostage", 149, 150, "hostage Target"},
                                           CountCase{"Chest", 12, 13, "chest Target"}));

TEST_F(AimCounterTest, TheTextShowsWholeSecondsAndTheFillGrowsFromZero) {
    Collider& hostage = *Collectable("Hostage", "Hostage");
    struct Step {
        int reports;
        const char* text;
        float fill;
    };
    // Reports accumulate over the steps to 1, 30, 60 and 80, or 0.02, 0.6, 1.2 and 1.6 s. The text
    // rounds to the nearest second: 0.6 shows 1 and 1.6 shows 2, where cutting off would show 0
    // and 1.
    const Step steps[] = {{1, "0", 0.02f / 3.0f},
                          {29, "1", 0.6f / 3.0f},
                          {30, "1", 1.2f / 3.0f},
                          {20, "2", 1.6f / 3.0f}};
    for (const Step& step : steps) {
        Stay(hostage, step.reports);
        EXPECT_EQ(counterText->text, step.text) << player->aimTimeCounter;
        EXPECT_NEAR(counterFill->fillAmount(), step.fill, 1e-4f);
    }
}

TEST_F(AimCounterTest, TheCounterGrowsWhenACountStartsAndShrinksWhenItCompletes) {
    Collider& chest = *Collectable("Chest", "Chest");
    Stay(chest);
    Frames(4);  // 0.5 s: past the 0.4 s growth
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Stay(chest, 12);
    ASSERT_EQ(player->collected.size(), 1u);
    Frames(2);  // past the 0.2 s shrink
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(AimCounterTest, AboveAimingSpeedTheCountFreezesVisibleAndResumesWhenSlow) {
    Collider& hostage = *Collectable("Hostage", "Hostage");
    Stay(hostage, 50);
    const float counted = player->aimTimeCounter;
    movement->currentSpeed = 1.6f;
    // Would be 4 s of counting, more than the whole limit, if speed did not hold it.
    Stay(hostage, 200);
    EXPECT_FLOAT_EQ(player->aimTimeCounter, counted);
    EXPECT_TRUE(player->isSeeCollectable);
    Frames(4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the counter stays up";
    movement->currentSpeed = 1.5f;  // at most 1.5 counts as still
    // 50 reports were kept, so 100 more make the 150 needed; the extra one leaves room for
    // rounding in the float sum.
    Stay(hostage, 101);
    EXPECT_EQ(player->collected.size(), 1u);
}

TEST_F(AimCounterTest, ASlowVehicleStartsNoCountAboveAimingSpeed) {
    movement->currentSpeed = 5.0f;
    // 300 reports are 6 s, twice a hostage's limit. With no count begun, there is also nothing to
    // keep visible, unlike the freeze in the test above.
    Stay(*Collectable("Hostage", "Hostage"), 300);
    EXPECT_FALSE(player->isSeeCollectable);
    EXPECT_TRUE(player->collected.empty());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(AimCounterTest, ALeaveAbandonsTheCountAndTheNextStayStartsAfresh) {
    Collider& hostage = *Collectable("Hostage", "Hostage");
    Collider& chest = *Collectable("Chest", "Chest");
    Stay(hostage, 100);
    Frames(4);
    player->OnAimExitTrigger(chest);  // any collectable leaving abandons the shared count
    EXPECT_FALSE(player->isSeeCollectable);
    Frames(2);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);

    Stay(hostage);
    EXPECT_EQ(counterText->text, "0");
    EXPECT_NEAR(player->aimTimeCounter, 0.02f, 1e-6f);
    Frames(4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // With the one report above this makes 149, one short of completion; had the earlier 100
    // survived, the hostage would be collected by now.
    Stay(hostage, 148);
    EXPECT_TRUE(player->collected.empty()) << "the count restarted from 0";
}

TEST_F(AimCounterTest, EverythingInsideAddsToOneCountWhoseLimitTheFirstReportChose) {
    Collider& hostage = *Collectable("Hostage", "Hostage");
    Collider& chest = *Collectable("Chest", "Chest");
    int reports = 0;
    // The bound of 400 ends the loop if nothing is ever collected. If the chest's report replaced
    // the limit with its own 0.25 s, the count would finish after about 13 reports.
    while (player->collected.empty() && reports < 400) {
        Stay(reports % 2 == 0 ? hostage : chest);
        ++reports;
        if (reports == 2) {
            EXPECT_FLOAT_EQ(player->maxAimTimeCounter, 3.0f);
        }
    }
    // 150 steps of 0.02 s in all: twice as fast as one hostage alone; the report that reached
    // 3 s is the one collected.
    EXPECT_GE(reports, 150);
    // One report of slack covers float rounding at the limit. Reports start with the hostage, so
    // an odd total means that the hostage sent the last one.
    EXPECT_LE(reports, 151);
    EXPECT_EQ(player->collected,
              (std::vector<std::string>{reports % 2 == 1 ? "hostage Hostage" : "chest Chest"}));
}

TEST_F(AimCounterTest, OtherTagsAreIgnored) {
    Collider& enemy = *Collectable("Enemy", "Enemy");
    Stay(*Collectable("Hostage", "Hostage"), 10);
    // 500 reports would be 10 s if they counted; the total must stay at the hostage's 10 * 0.02 =
    // 0.2 s, and the enemy's leaving must not abandon it.
    Stay(enemy, 500);
    player->OnAimExitTrigger(enemy);
    EXPECT_TRUE(player->isSeeCollectable);
    EXPECT_NEAR(player->aimTimeCounter, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace sky::test
