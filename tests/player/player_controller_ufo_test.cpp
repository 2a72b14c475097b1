// The saucer's beam: a hostage glides up into the body and vanishes, the body pulses on its
// arrival and on every gained power, and pulses never compound.
#include "player/player_controller_ufo.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "player/rescue_fixture.h"

namespace sky::test {
namespace {

class UfoTest : public RescueTest {
protected:
    // The base set-up comes first because BuildVehicle stores the new vehicle in the reference
    // holder created there. The extra field begins with a comma because it is spliced in after the
    // last member of the controller's JSON.
    void SetUp() override {
        RescueTest::SetUp();
        BuildVehicle("PlayerControllerUfo", R"(, "beam": {"ref": "Vehicle/Body/Beam"})");
        beam = rig->Find("Vehicle/Body/Beam");
    }
    // The largest uniform body scale seen while running for seconds.
    float LargestScaleFor(double seconds) {
        // Samples once per 1/64 s frame, so the true peak can fall between two samples; callers
        // that look for it allow a tolerance. The starting scale counts as well.
        const double since = Time::time();
        float largest = body->localScale().x;
        while (Time::time() - since < seconds) {
            Frames(1, kStep);
            largest = std::max(largest, body->localScale().x);
        }
        return largest;
    }
    GameObject* beam = nullptr;
};

TEST_F(UfoTest, AHostageGlidesIntoTheBodyIn08SecondsUnderTheBeamAndVanishes) {
    Transform& hostage = Hostage("Hostage", Vector3(4.0f, 0.0f, 9.0f));
    // Two in the tally and one rescued, so this is not the last hostage, whose arrival also ends
    // the game.
    HostagesManager::HostageCount = 2;
    EXPECT_FALSE(beam->activeSelf());
    const double taken = Time::time();
    vehicle->OnCollectHostage(hostage);

    EXPECT_EQ(Events("hostage_collected").size(), 1u);
    EXPECT_FALSE(hostage.gameObject().GetComponent<SphereCollider>()->enabled());
    // Reparenting keeps the world position, so the glide starts where the hostage stood, at (4,
    // -10, 9) seen from the body 10 above the ground.
    EXPECT_EQ(hostage.parent(), body);
    EXPECT_LT(Distance(hostage.position(), Vector3(4.0f, 0.0f, 9.0f)), 1e-4f);
    EXPECT_TRUE(beam->activeSelf());

    // Whole frames make this 51 / 64 = 0.797 s, the last frame before arrival; the run to 0.8
    // below adds just one more, ending at 0.8125 s.
    RunUntil(taken, 0.79);
    EXPECT_TRUE(hostage.gameObject().activeSelf());
    EXPECT_GT(glm::length(hostage.localPosition()), 0.0f);
    EXPECT_TRUE(Events("hostage_saved").empty());

    RunUntil(taken, 0.8);
    EXPECT_FALSE(hostage.gameObject().activeSelf());
    EXPECT_EQ(hostage.localPosition(), Vector3(0.0f));
    EXPECT_FALSE(beam->activeSelf());
    ASSERT_EQ(Events("hostage_saved").size(), 1u);
    EXPECT_NEAR(Events("hostage_saved")[0]["t"].get<double>() - taken, 0.8, kStep);
    ASSERT_EQ(Events("banner").size(), 1u);
    EXPECT_EQ(Events("banner")[0]["text"], "HOSTAGE SAVED");
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 1u);
    // The body pulses to 1.15 and back.
    EXPECT_NEAR(LargestScaleFor(0.3), 1.15f, 0.01f);
    EXPECT_EQ(body->localScale(), Vector3(1.0f));
}

TEST_F(UfoTest, APowerGainedMidPulseRestartsThePulseFromTheNormalScale) {
    vehicle->GainSpecialPower(RewardType::Health);
    // Four frames in, the first pulse is well under way, which makes the next power a real
    // interruption.
    EXPECT_GT(LargestScaleFor(0.06), 1.05f);
    // If the new pulse multiplied the scale it found, already past 1.05, it could peak above 1.05
    // * 1.15 = 1.2075 and leave the body too large afterwards.
    vehicle->GainSpecialPower(RewardType::Shield);
    // The first pulse jumped to its end (scale 1) and the new one grows from there.
    EXPECT_LE(LargestScaleFor(0.5), 1.15f + 1e-4f);
    EXPECT_EQ(body->localScale(), Vector3(1.0f));
    EXPECT_EQ(Events("power_gained").size(), 2u);
}

TEST_F(UfoTest, AHostageTakenMidPulseEndsAtTheBodysOrigin) {
    vehicle->GainSpecialPower(RewardType::Gun);
    // Leaves the body enlarged in mid-pulse, so the hostage is attached to a parent whose scale is
    // still changing while it glides.
    Frames(4, kStep);
    Transform& hostage = Hostage("Hostage", Vector3(-2.0f, 0.0f, 3.0f));
    HostagesManager::HostageCount = 1;
    const double taken = Time::time();
    vehicle->OnCollectHostage(hostage);
    RunUntil(taken, 0.8);
    EXPECT_EQ(hostage.localPosition(), Vector3(0.0f));
    EXPECT_LT(Distance(hostage.position(), body->position()), 1e-4f);
}

TEST_F(UfoTest, TwoHostagesInTheBeamKeepItOnUntilTheLastArrives) {
    Transform& first = Hostage("First", Vector3(4.0f, 0.0f, 9.0f));
    Transform& second = Hostage("Second", Vector3(-2.0f, 0.0f, 3.0f));
    HostagesManager::HostageCount = 2;
    const double start = Time::time();
    vehicle->OnCollectHostage(first);
    RunUntil(start, 0.5);
    vehicle->OnCollectHostage(second);
    // The first arrived at about 0.8 s and the second is only 0.4 s into its glide, so an arrival
    // may not simply switch the beam off while another hostage is inside.
    RunUntil(start, 0.9);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(beam->activeSelf());
    RunUntil(start, 1.3);
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_EQ(Events("hostage_saved").size(), 2u);
    // The tally of two is used up by the second arrival, and the end must be announced once, not
    // per hostage.
    EXPECT_EQ(Events("game_end").size(), 1u);
}

TEST_F(UfoTest, AChestOpensWithASuccessHapticAndItsPowerPulsesTheBodyLater) {
    GameObject* chest = world.CreateGameObject("Chest");
    chest->SetTag("Chest");
    chest->AddComponent<BoxCollider>();
    chest->AddComponent<ChestController>()->rewardType = RewardType::Bomb;
    Frames(1, kStep);
    const double taken = Time::time();
    vehicle->OnCollectChest(chest->transform());
    // The repeated call must do nothing: one event and one haptic are expected for both.
    vehicle->OnCollectChest(chest->transform());
    EXPECT_EQ(Events("chest_collected").size(), 1u);
    EXPECT_EQ(HapticsOf(HapticStyle::Success), 1u);
    RunUntil(taken, 1.9);
    ASSERT_EQ(Events("power_gained").size(), 1u);
    EXPECT_EQ(Events("power_gained")[0]["reward"], "Bomb");
    // A pulse is over within about 0.3 s, so seeing one here means that the power came shortly
    // before the 1.9 s mark and not when the chest was taken.
    EXPECT_GT(LargestScaleFor(0.2), 1.1f);
}

}  // namespace
}  // namespace sky::test
