/*
 * Checks the player's balance and health through three views: the values PlayerStats returns, the
 * settings store, and the trace of events. PlayerStats is static and sets itself up on first use,
 * which loads and writes back the balance, sets the health and subscribes to OnLevelLoaded. Tests
 * that start from a stored balance therefore write it before they touch PlayerStats. Those that
 * count writes clear the trace after that, so their own write is left out.
 */
#include "flow/player_stats.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "flow_fixture.h"

namespace sky::test {
namespace {

class PlayerStatsTest : public FlowTest {
protected:
    // The default of -1 tells a balance that was not stored from a stored 0.
    static int StoredMoney() { return SettingsStore::Shared().GetInt("Money", -1); }
    int MoneyWrites() const {
        int writes = 0;
        for (const auto& line : trace) {
            // The event is compared first because a const JSON object must not be indexed with a
            // key it lacks, and other events may have no "key".
            writes += line["ev"] == "setting_written" && line["key"] == "Money" ? 1 : 0;
        }
        return writes;
    }
};

TEST_F(PlayerStatsTest, InitialisesOnFirstUse) {
    AddLevelUi();
    EXPECT_FALSE(PlayerStats::isInitialised());
    EXPECT_EQ(PlayerStats::Money(), 0);
    EXPECT_EQ(StoredMoney(), 0) << "the balance is written back at once";
    EXPECT_EQ(PlayerStats::Health(), 100.0f);
    EXPECT_EQ(HapticCount(), 1u);
    EXPECT_EQ(LevelLoader::OnLevelLoaded.size(), 1u);
}

// Between levels there is no UI to show the balance: the display is reported as the missing
// manager it is, but nothing of the balance or of the initialisation is lost.
TEST_F(PlayerStatsTest, WithoutAUiTheDisplayFailsButTheBalanceIsStoredAndTheClassIsWhole) {
    SettingsStore::Shared().SetInt("Money", 30);
    trace.clear();
    try {
        (void)PlayerStats::Money();
        ADD_FAILURE() << "the display of the balance needs a UI";
    } catch (const MissingReferenceError& error) {
        EXPECT_STREQ(error.what(), "missing reference: UIManager");
    }
    EXPECT_TRUE(PlayerStats::isInitialised());
    EXPECT_EQ(PlayerStats::Money(), 30);
    EXPECT_EQ(PlayerStats::Health(), 100.0f);
    EXPECT_EQ(HapticCount(), 1u);
    EXPECT_EQ(LevelLoader::OnLevelLoaded.size(), 1u);

    EXPECT_THROW(PlayerStats::IncreaseMoney(5), MissingReferenceError);
    EXPECT_EQ(PlayerStats::Money(), 35);
    EXPECT_EQ(StoredMoney(), 35);
    // One write comes from the initialisation (30) and one from IncreaseMoney (35), although both
    // calls threw at the display.
    EXPECT_EQ(MoneyWrites(), 2);

    GameObject* ui = AddLevelUi();
    Frames(1);
    EXPECT_EQ(ui->GetComponentInChildren<UIManager>()->moneyText->text, "35")
        << "the next UI shows it";
}

TEST_F(PlayerStatsTest, TheFirstUiShowsTheStoredBalanceWithItsPulse) {
    SettingsStore::Shared().SetInt("Money", 350);
    trace.clear();
    OpenGameScene();
    EXPECT_EQ(UIManager::Instance->moneyText->text, "350");
    EXPECT_TRUE(UIManager::Instance->moneyTween.IsActive());
    EXPECT_EQ(MoneyWrites(), 1);
    EXPECT_EQ(StoredMoney(), 350);
}

TEST_F(PlayerStatsTest, HealthIsCutToItsMaximumOnlyAndEveryWriteIsFelt) {
    struct Case {
        float written;
        float kept;
    };
    // The read below initialises the class before the loop, so the haptic of the initialisation
    // stays out of the first case's count.
    AddLevelUi();
    (void)PlayerStats::Health();
    for (const Case c : {Case{130.0f, 100.0f}, Case{-15.0f, -15.0f}, Case{100.0f, 100.0f},
                         Case{100.0f, 100.0f}, Case{42.5f, 42.5f}}) {
        const std::size_t before = HapticCount();
        PlayerStats::SetHealth(c.written);
        EXPECT_EQ(PlayerStats::Health(), c.kept) << c.written;
        EXPECT_EQ(HapticCount(), before + 1) << c.written;
    }
}

TEST_F(PlayerStatsTest, EarningsAreStoredAndALevelLoadResetsTheLevelsShareAndHealth) {
    SettingsStore::Shared().SetInt("Money", 10);
    LevelLoader* loader = StartLoader(LevelTemplates(2));
    PlayerStats::IncreaseMoney(5);
    PlayerStats::IncreaseMoney(5);
    EXPECT_EQ(PlayerStats::Money(), 20);
    EXPECT_EQ(StoredMoney(), 20) << "stored without a UI to show it";
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 10);
    PlayerStats::SetHealth(-30.0f);

    // Counted after the health was set to -30, so an unchanged count shows that the reset to 100
    // on a level load is not felt.
    const std::size_t haptics = HapticCount();
    loader->RestartLevel();
    Frames(2);
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 0);
    EXPECT_EQ(PlayerStats::Money(), 20);
    EXPECT_EQ(PlayerStats::Health(), 100.0f) << "a retried level does not start destroyed";
    EXPECT_EQ(HapticCount(), haptics);
}

TEST_F(PlayerStatsTest, EarningsAreTracedWithTheBalanceWhichStaysWithin32Bits) {
    constexpr int kTop = std::numeric_limits<int>::max();
    SettingsStore::Shared().SetInt("Money", kTop - 5);
    AddLevelUi();
    PlayerStats::IncreaseMoney(3);
    // The balance is at the maximum less 2, so 10 more would pass it by 8. The balance stops at
    // the maximum, but the level's share and the trace keep the whole amount: 3 + 10 = 13.
    PlayerStats::IncreaseMoney(10);
    EXPECT_EQ(PlayerStats::Money(), kTop) << "held at the top, not wrapped round";
    EXPECT_EQ(StoredMoney(), kTop);
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 13);
    std::vector<nlohmann::json> earned;
    for (const auto& line : trace) {
        if (line["ev"] == "money") {
            earned.push_back({line["amount"], line["balance"]});
        }
    }
    EXPECT_EQ(earned, (std::vector<nlohmann::json>{{3, kTop - 2}, {10, kTop}}));
}

}  // namespace
}  // namespace sky::test
