/*
 * Checks what the controller does with rewards, the shield, the bomb and damage in a small built
 * level. The tests call the controller directly, step the world and then compare the static player
 * and game state, the recorded events and the scene objects. Timed effects are counted in frames
 * of an eighth of a second from the press, with a check on each side of a deadline. PowersTest
 * adds builders for damage targets and loose containers to place around the vehicle, so most
 * expected results follow from distance, tag or layer.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/project_settings.h"
#include "platform/core/vector_math.h"
#include "platform/physics/sphere_collider.h"
#include "player/player_controller.h"
#include "vehicle_fixture.h"

namespace sky::test {
namespace {

const nlohmann::json kCyan = {0.0, 1.0, 1.0, 1.0};

class PowersTest : public VehicleTest {
protected:
    UIManager& Ui() const { return *UIManager::Instance; }
    // Texts of the banners shown so far, in the order they were recorded.
    std::vector<std::string> BannerTexts() const {
        std::vector<std::string> texts;
        for (const nlohmann::json& line : Events("banner")) {
            texts.push_back(line["text"]);
        }
        return texts;
    }
    float ShieldScale() const { return shield->transform().localScale().x; }
    // A damage receiver with one trigger sphere, tagged, standing at position.
    DamageRecorder* Target(const std::string& tag, const Vector3& position, int colliders = 1,
                           const char* layer = "Default") {
        GameObject* object = world.CreateGameObject(tag);
        object->SetTag(tag);
        object->SetLayer(ProjectSettings::Get().NameToLayer(layer));
        object->transform().SetPosition(position);
        // The colliders sit on one object at the same place, so a blast that reaches one reaches
        // the others and finds the same receiver each time.
        for (int i = 0; i < colliders; ++i) {
            object->AddComponent<SphereCollider>()->radius = 0.5f;
        }
        return object->AddComponent<DamageRecorder>();
    }
    // A loose container: a kinematic box tagged "Container".
    Rigidbody* Container(const Vector3& position) {
        GameObject* object = world.CreateGameObject("Crate");
        object->SetTag("Container");
        object->transform().SetPosition(position);
        auto* body = object->AddComponent<Rigidbody>();
        // Kinematic, so the crate stays where it is put until a blast releases it. Without gravity
        // its speed afterwards is that of the throw.
        body->isKinematic = true;
        body->useGravity = false;
        object->AddComponent<BoxCollider>();
        return body;
    }
};

TEST_F(PowersTest, HealthRefillsTwentyFiveUpToTheMaximum) {
    const struct {
        float before;
        float after;
    } cases[] = {{90.0f, 100.0f}, {50.0f, 75.0f}};
    // 90 + 25 would be 115 and is cut to 100, while 50 + 25 stays 75. The bar shows the same value
    // as a fraction of 100.
    for (const auto& c : cases) {
        PlayerStats::SetHealth(c.before);
        player->GainSpecialPower(RewardType::Health);
        EXPECT_FLOAT_EQ(PlayerStats::Health(), c.after);
        EXPECT_FLOAT_EQ(healthBar->fillAmount(), c.after / 100.0f);
    }
    EXPECT_TRUE(player->healthParticle->isPlaying());
    const auto banners = Events("banner");
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0]["text"], "HEALTH INCREASED");
    EXPECT_EQ(banners[0]["color"], kCyan);
    // One greeting for each gain, carrying the number of the reward.
    EXPECT_EQ(player->greeted, (std::vector<int>{1, 1}));
}

struct PowerCase {
    // The case holds names and not pointers, because the table is built before any test has its
    // scene.
    RewardType reward;
    const char* banner;
    const char* shown;  // the HUD button or model it shows
};

class PowerTable : public PowersTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerTable, EachPowerShowsItsPartAndItsBannerOnCyan) {
    const PowerCase& c = GetParam();
    // Finds the object behind the name. Any name but the first two falls through to the bomb
    // button.
    GameObject* shown = std::string(c.shown) == "gun"            ? gun
                        : std::string(c.shown) == "shieldButton" ? Ui().shieldButton.Get()
                                                                 : Ui().bombButton.Get();
    // Must be hidden beforehand, or the check after the gain would prove nothing.
    ASSERT_FALSE(shown->activeSelf());
    player->GainSpecialPower(c.reward);
    EXPECT_TRUE(shown->activeSelf());
    const auto banners = Events("banner");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["text"], c.banner);
    EXPECT_EQ(banners[0]["color"], kCyan);
    EXPECT_EQ(Events("power_gained").at(0)["reward"], RewardTypeName(c.reward));
    EXPECT_EQ(player->greeted, (std::vector<int>{static_cast<int>(c.reward)}));
    EXPECT_EQ(player->isHaveGun, c.reward == RewardType::Gun);
    // Shield and bomb share one particle effect; the gun has its own.
    ParticleSystem& effect =
        c.reward == RewardType::Gun ? *player->gunParticle : *player->shieldParticle;
    EXPECT_TRUE(effect.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, PowerTable,
    ::testing::Values(PowerCase{RewardType::Gun, "SPECIAL POWER: GUN", "gun"},
                      PowerCase{RewardType::Shield, "SPECIAL POWER: SHIELD", "shieldButton"},
                      PowerCase{RewardType::Bomb, "SPECIAL POWER: BOMB", "bombButton"}));

TEST_F(PowersTest, AnUnknownRewardIsRefusedAndChangesNothing) {
    try {
        // The cast makes a value that names no reward. The refusal must come before the first side
        // effect, so the checks below expect no banner, no event and no greeting.
        player->GainSpecialPower(static_cast<RewardType>(4));
        FAIL() << "no error";
    } catch (const OutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("rewardType"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Events("banner").empty());
    EXPECT_TRUE(Events("power_gained").empty());
    EXPECT_TRUE(player->greeted.empty());
}

TEST_F(PowersTest, TheShieldIgnoresDamageForThreeSecondsFromThePress) {
    player->OnUseShield();
    EXPECT_EQ(BannerTexts(), (std::vector<std::string>{"SHIELD ACTIVATED"}));
    const nlohmann::json yellow = Events("banner")[0]["color"];
    // The colour as parts of 255, opaque. Fractions like 235/255 have no exact binary form, hence
    // the tolerance.
    const double expected[] = {1.0, 235.0 / 255.0, 4.0 / 255.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(yellow[i].get<double>(), expected[i], 1e-6);
    }
    EXPECT_TRUE(shield->activeSelf());
    const std::size_t haptics = HapticCount();
    Frames(1);
    player->ApplyDamage(20.0f, nullptr);
    EXPECT_FLOAT_EQ(PlayerStats::Health(), 100.0f);
    EXPECT_EQ(HapticCount(), haptics) << "not even a haptic";
    Frames(6);  // 0.875 s: grown to its size
    EXPECT_FLOAT_EQ(ShieldScale(), kShieldSize);

    // 7 + 16 = 23 frames make 2.875 s, still shielded. Two more make 3.125 s, past the end.
    Frames(16);  // 2.875 s
    EXPECT_TRUE(player->isHaveShield);
    Frames(2);  // 3.125 s
    EXPECT_FALSE(player->isHaveShield);
    // The same hit as before now takes its 20, which shows that the shield was what stopped it.
    player->ApplyDamage(20.0f, nullptr);
    EXPECT_FLOAT_EQ(PlayerStats::Health(), 80.0f);
    Frames(5);  // past the 0.6 s shrink
    EXPECT_FALSE(shield->activeSelf());
    // The shrink brings the scale down, yet the hidden shield has its full size again. A press
    // grows the shield to the scale it finds, so a scale left at zero would make the next shield
    // invisible.
    EXPECT_FLOAT_EQ(ShieldScale(), kShieldSize) << "ready for the next press";
}

TEST_F(PowersTest, PressedAgainTheShieldRestartsAndLastsThreeSecondsFromTheSecondPress) {
    player->OnUseShield();
    Frames(16);  // 2 s
    player->OnUseShield();
    EXPECT_FLOAT_EQ(ShieldScale(), 0.0f) << "shrunk at once, to grow again";
    // The first press would have ended the shield 1 s after the second one. That it still holds
    // here shows that the old end was cancelled.
    Frames(23);  // 4.875 s: 2.875 s after the second press
    EXPECT_TRUE(player->isHaveShield);
    Frames(2);
    EXPECT_FALSE(player->isHaveShield);
    Frames(5);
    EXPECT_FLOAT_EQ(ShieldScale(), kShieldSize);
}

TEST_F(PowersTest, PressedAgainWhileGrowingTheShieldKeepsTheSizeItHadThen) {
    player->OnUseShield();
    Frames(1);  // 0.125 s into the 0.6 s growth
    const float partial = ShieldScale();
    ASSERT_GT(partial, 0.0f);
    ASSERT_LT(partial, kShieldSize);
    // The second press takes the current, partial scale as the size to grow to, so the shield
    // stays that small from now on.
    player->OnUseShield();
    Frames(8);  // 1 s after the second press: both growths are over, the newer one wrote last
    EXPECT_FLOAT_EQ(ShieldScale(), partial);
    // 33 frames after the second press are 4.125 s, past 3 s of shield and 0.6 s of shrinking.
    Frames(25);  // past the end and the shrink
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_FLOAT_EQ(ShieldScale(), partial);
}

// The targets stand at 3 and 4 units and at 8, so the blast must reach past the near ones and stop
// short of the far one. The hostage is as near as the first enemy and is spared by its tag.
TEST_F(PowersTest, TheBombBlastsEnemiesAndThrowsContainersTwoSecondsAfterTheDrop) {
    DamageRecorder* near = Target("Enemy", Vector3(3.0f, 0.0f, 0.0f));
    DamageRecorder* twoParts = Target("Enemy", Vector3(0.0f, 0.0f, -4.0f), 2);
    DamageRecorder* far = Target("Enemy", Vector3(8.0f, 0.0f, 0.0f));
    DamageRecorder* hostage = Target("Hostage", Vector3(-3.0f, 0.0f, 0.0f));
    Rigidbody* crate = Container(Vector3(0.0f, 0.0f, 4.0f));
    // Read before the drop. The bomb stays there, so the same point serves for the explosion and
    // for the direction of the throw.
    const Vector3 drop = player->firePoint->position();
    player->OnUseBomb();
    ASSERT_EQ(Roots("Bomb").size(), 1u);
    GameObject* bomb = Roots("Bomb")[0];
    EXPECT_EQ(bomb->transform().position(), drop);
    EXPECT_NEAR(
        mathf::Angle(bomb->transform().rotation(), mathf::Euler(Vector3(0.0f, 0.0f, -90.0f))), 0.0f,
        1e-3f);
    // Counted after the drop, so haptics of the press itself do not mix with those of the blast.
    const std::size_t softBefore = HapticsOf(HapticStyle::SoftImpact);
    Frames(15);  // 1.875 s
    EXPECT_TRUE(near->hits.empty());
    EXPECT_TRUE(crate->isKinematic);

    Frames(1);  // 2 s
    // The damage is 100 and names the vehicle's body as its source.
    EXPECT_EQ(near->hits, (std::vector<std::pair<float, GameObject*>>{{100.0f, body}}));
    EXPECT_EQ(twoParts->hits.size(), 2u) << "once per collider in the blast";
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(hostage->hits.empty());
    EXPECT_FALSE(crate->isKinematic);
    // The throw points from the bomb to the crate at a speed of 12, however far away the crate
    // stands.
    const Vector3 away = mathf::Normalized(Vector3(0.0f, 0.0f, 4.0f) - drop) * 12.0f;
    EXPECT_NEAR(mathf::Distance(crate->velocity(), away), 0.0f, 1e-3f);
    EXPECT_EQ(HapticsOf(HapticStyle::SoftImpact) - softBefore, 1u);
    ASSERT_EQ(Roots("Explosion").size(), 1u);
    EXPECT_EQ(Roots("Explosion")[0]->transform().position(), drop);
    Frames(1);
    EXPECT_TRUE(Roots("Bomb").empty()) << "spent";
}

TEST_F(PowersTest, ABlastTakesAtMostTwentyColliders) {
    // Limits the blast to the enemy layer. Colliders of the level or the vehicle would otherwise
    // take up some of the twenty places.
    player->bombLayerMask.value = 1u << ProjectSettings::Get().NameToLayer("Enemy");
    std::vector<DamageRecorder*> enemies;
    for (int i = 0; i < 25; ++i) {
        // Steps of 0.25 radians end at 6.0, short of a full circle of about 6.28, so no two
        // enemies share a place on the ring.
        const float angle = static_cast<float>(i) * 0.25f;
        enemies.push_back(Target(
            "Enemy", Vector3(3.0f * std::cos(angle), 0.0f, 3.0f * std::sin(angle)), 1, "Enemy"));
    }
    player->OnUseBomb();
    Frames(17);
    std::size_t hits = 0;
    for (DamageRecorder* enemy : enemies) {
        hits += enemy->hits.size();
    }
    // Which enemies are left out is not fixed, so the hits are added up: 20 of 25.
    EXPECT_EQ(hits, 20u);
}

TEST_F(PowersTest, ABombDroppedJustBeforeItsLevelGoesDoesNotOutliveIt) {
    player->OnUseBomb();
    Frames(4);
    // Half a second after the drop, with 1.5 s still to go. The bomb is a root object and not a
    // child of the level, so it does not go with the level merely by hierarchy.
    world.Destroy(root);
    Frames(20);  // 3 s after the drop
    EXPECT_TRUE(Roots("Bomb").empty());
    EXPECT_TRUE(Roots("Explosion").empty()) << "it never went off";
}

TEST_F(PowersTest, SmokeShowsOnlyWhileHealthIsBelowHalf) {
    const struct {
        float before, damage;
        // 60 - 20 = 40 smokes and 70 - 20 = 50 does not, as the limit is exclusive. The second
        // case also shows a hit switching the smoke of the first one off again.
        bool smoke;
    } cases[] = {{60.0f, 20.0f, true}, {70.0f, 20.0f, false}, {100.0f, 51.0f, true}};
    for (const auto& c : cases) {
        PlayerStats::SetHealth(c.before);
        player->ApplyDamage(c.damage, nullptr);
        EXPECT_EQ(smoke->activeSelf(), c.smoke) << c.before << " - " << c.damage;
        EXPECT_FLOAT_EQ(healthBar->fillAmount(), (c.before - c.damage) / 100.0f);
    }
    PlayerStats::SetHealth(40.0f);
    // A hit of zero is enough to refresh the smoke. The refill then brings health to 65, above
    // half, but does not touch the smoke.
    player->ApplyDamage(0.0f, nullptr);
    player->GainSpecialPower(RewardType::Health);
    EXPECT_TRUE(smoke->activeSelf()) << "a refill does not clear the smoke";
}

TEST_F(PowersTest, AHitTracesItAndPlaysTwoLightHaptics) {
    const std::size_t before = HapticsOf(HapticStyle::LightImpact);
    player->ApplyDamage(15.0f, nullptr);
    // Two haptics for one hit.
    EXPECT_EQ(HapticsOf(HapticStyle::LightImpact) - before, 2u);
    const auto damage = Events("damage");
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0]["amount"], 15.0);
    EXPECT_EQ(damage[0]["health"], 85.0);
}

TEST_F(PowersTest, AtZeroHealthTheVehicleBreaksAndTheLevelIsLost) {
    movement->graphics->SetLocalPosition(Vector3(0.0f, 12.0f, 0.0f));
    const Vector3 where = body->transform().position();
    fractured->transform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
    // Taken in world space, because the broken model gets another parent in the crash and its
    // local position changes meaning. Both positions are read before the hit, while the vehicle is
    // whole.
    const Vector3 brokenAt = fractured->transform().position();
    PlayerStats::SetHealth(20.0f);
    // 20 - 20 leaves exactly zero, which already counts as broken.
    player->ApplyDamage(20.0f, nullptr);

    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    EXPECT_EQ(Events("game_end").at(0)["win"], false);
    EXPECT_TRUE(Ui().failUI->activeInHierarchy() || !Events("screen").empty());
    ASSERT_EQ(Roots("Explosion").size(), 1u);
    EXPECT_EQ(Roots("Explosion")[0]->transform().position(), where);
    // The body is switched off, and with it all its children, so the broken model can be seen just
    // because it was moved out first.
    EXPECT_TRUE(fractured->activeInHierarchy());
    EXPECT_EQ(fractured->transform().parent(), &root->transform()) << "out of the body";
    EXPECT_NEAR(mathf::Distance(fractured->transform().position(), brokenAt), 0.0f, 1e-5f);
    EXPECT_FALSE(healthBg->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(player->isDeath);

    // A second hit finds the vehicle dead and returns without effect: no explosion, no damage
    // event and no health below zero.
    player->ApplyDamage(20.0f, nullptr);
    EXPECT_EQ(Roots("Explosion").size(), 1u) << "a wreck does not explode again";
    EXPECT_EQ(Events("damage").size(), 1u);
    EXPECT_FLOAT_EQ(PlayerStats::Health(), 0.0f);
}

}  // namespace
}  // namespace sky::test
