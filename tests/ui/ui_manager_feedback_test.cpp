/*
 * Checks the feedback of the level's UIManager: coins flying to the money icon, the counter and
 * its pulse, the final score, the start screen's waves and the haptics switch. The tests call the
 * manager directly, step time with Frames, at an eighth of a second unless a length is given, and
 * read the result from scene objects and the trace. Coins and counter are tied together, since
 * money earned during a flight appears only as the coins land. The haptics switch outlives a
 * level, so its fixture turns it on again after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/tween/tween_animation.h"

#include <algorithm>
#include <cctype>

#include "flow/game_reference_holder.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

class CoinFlightTest : public UIManagerTest {
protected:
    // The coin copies under the manager, flying or not.
    static std::vector<GameObject*> Coins() {
        // Counts inactive copies too, so the size tells how many coins were ever made, while
        // Flying tells how many are in use. Only direct children of the manager are searched.
        std::vector<GameObject*> coins;
        GameObject& canvas = Ui().gameObject();
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            if (canvas.child(i).name() == "Coin") {
                coins.push_back(&canvas.child(i));
            }
        }
        return coins;
    }
    static std::size_t Flying() {
        const std::vector<GameObject*> coins = Coins();
        return static_cast<std::size_t>(std::count_if(
            coins.begin(), coins.end(), [](GameObject* coin) { return coin->activeSelf(); }));
    }
    static Vector2 Flat(const Vector3& point) { return {point.x, point.y}; }
};

TEST_F(CoinFlightTest, ACoinFromTheOriginStartsNearTheScreenCentreAndLandsOnTheIcon) {
    const Vector2 centre(static_cast<float>(Screen::width() / 2),
                         static_cast<float>(Screen::height() / 2));
    const Vector3 icon = Ui().moneyIcon->position();
    for (int round = 0; round < 3; ++round) {
        // The origin stands for "no position given": the coin then starts at a drawn point within
        // 300 pixels of the screen centre instead of at a projection.
        Ui().SpawnMoney(Vector3(0.0f));
        ASSERT_EQ(Flying(), 1u);
        GameObject& coin = *Coins().front();
        EXPECT_LE(glm::distance(Flat(coin.transform().position()), centre), 300.0f + 1e-3f);
        // Seven frames make 0.875 s, just inside the 0.9 s flight, and the eighth reaches 1 s. The
        // coin is switched off on landing but keeps its place, so its position can still be read.
        Frames(7);
        EXPECT_EQ(Flying(), 1u) << "0.875 s into the 0.9 s flight";
        Frames(1);
        EXPECT_EQ(Flying(), 0u);
        EXPECT_LT(glm::distance(Flat(coin.transform().position()), Flat(icon)), 1e-3f);
        EXPECT_EQ(coin.transform().localScale(), Vector3(1.0f)) << "the punch sprang back";
    }
    EXPECT_EQ(Coins().size(), 1u) << "the one copy is lent again";
    EXPECT_EQ(PlayerStats::Money(), 0) << "a flight is only a picture";
}

TEST_F(CoinFlightTest, CoinsFromAPositionStartTogetherAtItsProjection) {
    const Vector3 world(3.0f, 0.0f, 2.0f);
    const Vector3 projected =
        GameReferenceHolder::Instance->cameraComponent->WorldToScreenPoint(world);
    // All three coins share one start here. The test looks before any frame has passed, since the
    // coins move off with the first step.
    Ui().SpawnMoney(world, 3);
    ASSERT_EQ(Flying(), 3u);
    for (GameObject* coin : Coins()) {
        EXPECT_LT(glm::distance(Flat(coin->transform().position()), Flat(projected)), 1e-3f);
    }
}

TEST_F(CoinFlightTest, FromTheOriginEachCoinDrawsItsOwnStart) {
    Ui().SpawnMoney(Vector3(0.0f), 2);
    const std::vector<GameObject*> coins = Coins();
    ASSERT_EQ(coins.size(), 2u);
    // Coins from the origin must not share one draw, or they would lie on top of each other and
    // look like a single coin.
    EXPECT_NE(coins[0]->transform().position(), coins[1]->transform().position());
}

TEST_F(CoinFlightTest, NoAmountSpawnsNothing) {
    // Zero and a negative amount must both return before a copy is made, so even the inactive
    // coins are counted.
    for (const int amount : {0, -2}) {
        Ui().SpawnMoney(Vector3(1.0f, 0.0f, 1.0f), amount);
        EXPECT_TRUE(Coins().empty()) << amount;
    }
}

TEST_F(CoinFlightTest, CompletingEveryTweenLandsTheFlyingCoinsAtOnce) {
    // What the Next and Retry buttons do before the level is replaced.
    const Vector3 icon = Ui().moneyIcon->position();
    Ui().SpawnMoney(Vector3(0.0f), 4);
    // One frame puts the coins in mid-flight. CompleteAll must then carry them to the icon and
    // also do what a landing does, which is to switch them off.
    Frames(1);
    Tween::CompleteAll();
    EXPECT_EQ(Flying(), 0u);
    for (GameObject* coin : Coins()) {
        EXPECT_LT(glm::distance(Flat(coin->transform().position()), Flat(icon)), 1e-3f);
    }
}

// The amount to fly, the cap set on the manager and the number of coins expected.
struct CapCase {
    int amount;
    int cap;
    std::size_t coins;
};

TEST_F(CoinFlightTest, AFlightDrawsAtMostItsCapOfCoinsAndTheyCarryTheWholeAmount) {
    int balance = 0;
    for (const CapCase c :
         {CapCase{25, 10, 10}, CapCase{3, 10, 3}, CapCase{7, 0, 1}, CapCase{1000, 4, 4}}) {
        Ui().maxCoinsPerFlight = c.cap;
        // Cleared for each case, so that the single line expected below is this flight's own,
        // however many coins it has.
        trace.clear();
        Ui().SpawnMoney(Vector3(0.0f), c.amount);
        EXPECT_EQ(Flying(), c.coins) << c.amount << " capped at " << c.cap;
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0]["ev"], "coin_flight");
        EXPECT_EQ(trace[0]["coins"], c.coins);
        // ShowMoney takes the new total and not the gain, so the balance runs 25, 28, 35, 1035. A
        // share lost in one flight would show in that case's text.
        balance += c.amount;
        Ui().ShowMoney(balance, true);
        Frames(8);
        EXPECT_EQ(Ui().moneyText->text, std::to_string(balance)) << "every share landed";
    }
}

TEST_F(CoinFlightTest, TheLargestAmountFliesOneCappedFlight) {
    // The number of coins must follow the cap and not the amount, or this call would try to make
    // over two billion objects.
    Ui().SpawnMoney(Vector3(0.0f), std::numeric_limits<int>::max());
    EXPECT_EQ(Flying(), static_cast<std::size_t>(Ui().maxCoinsPerFlight));
    Frames(8);
    EXPECT_EQ(Flying(), 0u) << "the flight lands like any other";
}

// One order of earning and flying, with the counter's text expected while the coins are in the air
// and after they have landed.
struct CounterCase {
    const char* name;
    bool flies;
    bool earns;
    bool earnsFirst;
    const char* whileFlying;
    const char* landed;
};

class MoneyCounterTest : public CoinFlightTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(MoneyCounterTest, TheCounterRisesOnlyAsTheCoinsOfEarnedMoneyLand) {
    const CounterCase& c = GetParam();
    Frames(8);  // the first balance's pulse has ended
    const auto earn = [&] {
        // Sets the balance to 30, the same sum the flight carries, so a flight that matches the
        // earning ends exactly on the total.
        if (c.earns) {
            Ui().ShowMoney(30, true);
        }
    };
    // The order decides the result: money shown before its flight starts is on the counter at
    // once, and the later flight must neither take it back nor add it again.
    if (c.earnsFirst) {
        earn();
    }
    if (c.flies) {
        Ui().SpawnMoney(Vector3(0.0f), 30);
    }
    if (!c.earnsFirst) {
        earn();
    }
    EXPECT_EQ(Ui().moneyText->text, c.whileFlying);
    // The counter starts at "0", so any other text means that it has changed and its pulse should
    // be running. An unchanged counter must stay still.
    EXPECT_EQ(Ui().moneyTween.IsActive(), std::string(c.whileFlying) != "0")
        << "the counter pulses when it changes";
    // At 0.875 s the coins are still flying and the text must not have moved. The next frame lands
    // them.
    Frames(7);
    EXPECT_EQ(Ui().moneyText->text, c.whileFlying);
    Frames(1);
    EXPECT_EQ(Ui().moneyText->text, c.landed);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, MoneyCounterTest,
    testing::Values(CounterCase{"FlightThenEarning", true, true, false, "0", "30"},
                    CounterCase{"EarningWithoutAFlight", false, true, false, "30", "30"},
                    CounterCase{"AFlightOfNothingEarned", true, false, false, "0", "0"},
                    CounterCase{"EarningThenItsFlight", true, true, true, "30", "30"}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty steps of 0.0625 s cover 1.25 s. Step index 7 ends at 0.5 s and index 15 at exactly 1 s,
// from where the text has to stay on the total.
TEST_F(UIManagerTest, TheFinalCoinCountsUpInWholeNumbersAndEndsOnTheTotal) {
    Text& score = *Ui().endUIScoreText;
    Ui().ShowFinalCoin(250);
    // Below any value that can be shown, so a first text of "0" passes the check that the count
    // never falls.
    int last = -1;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1, 0.0625f);
        const std::string& shown = score.text;
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(std::all_of(shown.begin(), shown.end(), [](char c) {
            // The cast is needed because isdigit is undefined for negative values, which a plain
            // char can hold.
            return std::isdigit(static_cast<unsigned char>(c));
        })) << shown;
        const int value = std::stoi(shown);
        EXPECT_GE(value, last);
        last = value;
        if (frame == 7) {
            EXPECT_LT(value, 250) << "half way";
        }
        if (frame >= 15) {
            EXPECT_EQ(shown, "250") << "after 1 s";
        }
    }
}

struct PulseCase {
    const char* name;
    int framesBetween;  // 0.1 s each
};

class MoneyPulseTest : public UIManagerTest, public testing::WithParamInterface<PulseCase> {};

// Starts a second pulse at different points of the first and records the largest scale seen. A
// pulse that started from an already enlarged counter would pass the peak of 1.1 and settle above
// 1.
TEST_P(MoneyPulseTest, PulsesNeverCompoundNorPassTheirPeak) {
    Transform& counter = Ui().moneyText->transform();
    float largest = 0.0f;
    Ui().ShowMoney(120, true);
    Frames(GetParam().framesBetween, 0.1f);
    // Sampled before the second call, which puts the scale back to 1 and would hide how far the
    // first pulse had got.
    largest = std::max(largest, counter.localScale().x);
    Ui().ShowMoney(125, true);
    EXPECT_EQ(counter.localScale(), Vector3(1.0f)) << "the first pulse snapped back";
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1, 0.1f);
        largest = std::max(largest, counter.localScale().x);
    }
    EXPECT_EQ(Ui().moneyText->text, "125");
    EXPECT_LE(largest, 1.1f + 1e-5f);
    // The lower bound shows that a pulse really took place, since a counter that never moved would
    // meet the upper one.
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(counter.localScale(), Vector3(1.0f));
}

// The gaps are 0, 0.1, 0.4 and 0.6 s. A gap of no frames covers two balances shown within the same
// frame.
INSTANTIATE_TEST_SUITE_P(Gaps, MoneyPulseTest,
                         testing::Values(PulseCase{"SameFrame", 0}, PulseCase{"Rising", 1},
                                         PulseCase{"AtThePeak", 4}, PulseCase{"Falling", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

class WaveTest : public UIManagerTest {
protected:
    // The base SetUp opens the scene first, as the animations to search do not exist before that.
    void SetUp() override {
        UIManagerTest::SetUp();
        // The start screen's pacer calls the waves on its own every second: these tests call
        // them by hand.
        for (TweenAnimation* animation : StartScreenAnimations()) {
            if (animation->gameObject().name() == "WavePacer") {
                // Playing depends on whether a call is odd or even, so a single extra call from
                // the pacer would turn every expectation round.
                animation->Kill();
            }
        }
    }
    static std::vector<TweenAnimation*> StartScreenAnimations() {
        std::vector<TweenAnimation*> found;
        Ui().startUI->GetComponentsInChildren(found);
        return found;
    }
    static Image& WaveImage(std::size_t i) {
        return *Ui().waveAnimations.at(i)->gameObject().GetComponent<Image>();
    }
};

TEST_F(WaveTest, TheWavesPlayOnEverySecondCall) {
    ASSERT_FALSE(Ui().waveAnimations.empty());
    // The first call only counts and the second plays, then the pair repeats. On a silent call the
    // image stays transparent.
    const bool expected[] = {false, true, false, true};
    for (const bool plays : expected) {
        Ui().PlayMainScreenWaveAnimations();
        EXPECT_EQ(WaveImage(0).color().a, plays ? 1.0f : 0.0f);
        EXPECT_EQ(Ui().waveAnimations[0]->IsPlaying(), plays);
        Frames(16);  // 2 s: played and faded out
        EXPECT_EQ(WaveImage(0).color().a, 0.0f);
    }
}

TEST_F(WaveTest, AReplayIsNotCutShortByTheLastOnesFade) {
    Ui().PlayMainScreenWaveAnimations();
    // The first call of each pair is silent, so the wave starts at 0 s here and again at 1 s with
    // the next pair.
    Ui().PlayMainScreenWaveAnimations();
    Frames(8);  // 1 s
    Ui().PlayMainScreenWaveAnimations();
    Ui().PlayMainScreenWaveAnimations();
    Frames(8);  // 2 s: the first play's fade would be over
    EXPECT_EQ(WaveImage(0).color().a, 1.0f) << "fading 1.2 s after the replay";
    // Now 2.625 s in, or 1.625 s after the replay, so the replay's own fade has finished.
    Frames(5);
    EXPECT_EQ(WaveImage(0).color().a, 0.0f);
}

// The switch is static and not part of the level, so a test that leaves it off would silence the
// haptics of those that run after it.
class HapticsSwitchTest : public UIManagerTest {
protected:
    void TearDown() override {
        Haptics::SetEnabled(true);
        UIManagerTest::TearDown();
    }
    // Looks the image up on each call, so after a level change it gives the new level's button and
    // not the old one.
    static Image& ButtonImage() { return *Ui().hapticsButtonImage; }
    std::size_t TracedHaptics() const {
        return static_cast<std::size_t>(std::count_if(
            trace.begin(), trace.end(), [](const auto& line) { return line["ev"] == "haptic"; }));
    }
};

TEST_F(HapticsSwitchTest, OffDimsTheButtonAndSilencesEveryHaptic) {
    Ui().ChangeHapticActivate(&ButtonImage());
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_FLOAT_EQ(ButtonImage().color().a, 0.4f);
    trace.clear();
    // Taken after the switch was turned off, so whatever the calls above did is left out of the
    // comparison.
    const std::size_t before = HapticCount();
    Play();                         // the Play haptic
    PlayerStats::SetHealth(50.0f);  // the health haptic
    Ui().PlayHaptics(HapticStyle::Success);
    GameManager::EndGame(false);  // the end screen's haptic
    EXPECT_EQ(HapticCount(), before);
    EXPECT_EQ(TracedHaptics(), 0u) << "a silenced haptic leaves no trace";

    Ui().ChangeHapticActivate(&ButtonImage());
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_EQ(ButtonImage().color(), Color(1.0f));
    // A different value from the 50 set while the switch was off, so the health changes again.
    // This and the call below make up the two haptics expected.
    PlayerStats::SetHealth(40.0f);
    Ui().PlayHaptics(HapticStyle::Success);
    EXPECT_EQ(HapticCount(), before + 2);
    EXPECT_EQ(TracedHaptics(), 2u);
}

TEST_F(HapticsSwitchTest, TheSwitchOutlivesTheLevelAndItsNewButtonShowsIt) {
    Ui().ChangeHapticActivate(&ButtonImage());
    GameManager::EndGame(false);
    Ui().OnRetryButtonClicked(ButtonRect("Canvas/FailScreen/FailUI/RetryButton"));
    // Gives the retry time to replace the level before its new button is read.
    Frames(4);
    ASSERT_EQ(LevelLoader::CurrentLevel->name(), "Level01");
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_FLOAT_EQ(ButtonImage().color().a, 0.4f) << "the new level's button";
}

TEST_F(HapticsSwitchTest, TheButtonIsWiredInTheLevel) {
    // Goes through the button's own click, so it depends on the binding in the level data, where
    // the other tests call the method themselves.
    ButtonImage().gameObject().GetComponent<sky::Button>()->Click();
    EXPECT_FALSE(Haptics::IsEnabled());
    // The missing image has to be noticed before the switch is flipped. Otherwise the call would
    // throw and still turn the haptics back on.
    EXPECT_THROW(Ui().ChangeHapticActivate(nullptr), MissingReferenceError);
    EXPECT_FALSE(Haptics::IsEnabled()) << "a binding without its image changes nothing";
}

}  // namespace
}  // namespace sky::test
