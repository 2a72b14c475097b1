/*
 * Steps simulated frames through the in-game banner and the info page and compares text, colour,
 * scale and visibility with a fixed schedule. Banner tests count ticks from the call: letter k of
 * n appears at tick 11 + k, the text is cleared at tick 12 + n + 40, and the panel has faded out 8
 * ticks later. Info page tests use the fixture's default frame of 0.125 s, so 4 frames cover the
 * 0.5 s that growing or shrinking takes. In both groups a second call made while the first is
 * still running must leave nothing of the first behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_fixture.h"

namespace sky::test {
namespace {

// A hair over 0.05 s, so that a wait of n ticks (0.6 s: 12) ends on its n-th frame whatever
// the rounding of the wait's length.
constexpr float kTick = 0.0500001f;
// NaN compares unequal even to itself, so the check below has to use std::isnan; a test with ==
// would never recognise it.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Starts the level before the test body runs, so the banner is shown over a running game.
class BannerTest : public UIManagerTest {
protected:
    void SetUp() override {
        UIManagerTest::SetUp();
        Play();
    }
    // Steps to the given time after the call, in ticks.
    void Until(int ticks) {
        // Only the difference is stepped: Until(8) after Until(4) runs 4 frames. Targets must
        // therefore rise within a test, until done_ is set back to 0.
        Frames(ticks - done_, kTick);
        done_ = ticks;
    }
    static const std::string& BannerText() { return Ui().inGameInfoText->text; }
    static Color PanelColor() { return Ui().inGameInfoPanel->color(); }

    int done_ = 0;
};

struct BannerMoment {
    int ticks;  // 0.05 s each, after the call
    const char* text;
    float alpha;  // kAny: not checked
};

// Twelve letters: the first at tick 12, the last at 12 + 11 = 23, cleared at 12 + 12 + 40 = 64,
// transparent at 72. The moments sit on both sides of a change, such as 11 and 12 or 63 and 64, so
// a shift of one tick fails.
TEST_F(BannerTest, EnemyKilledIsTypedAfterItsDelayHeldAndCleared) {
    Ui().ShowInGameInfo("ENEMY KILLED", kRed);
    EXPECT_EQ(PanelColor(), Color(1.0f, 0.0f, 0.0f, 0.0f)) << "the panel starts transparent";
    const BannerMoment moments[] = {
        {4, "", kAny},
        {8, "", 0.65f},
        {11, "", 0.65f},
        {12, "E", 0.65f},
        {13, "EN", kAny},
        {17, "ENEMY ", kAny},
        {22, "ENEMY KILLE", kAny},
        {23, "ENEMY KILLED", 0.65f},  // all shown at 1.15 s
        {63, "ENEMY KILLED", 0.65f},
        {64, "", kAny},  // cleared at 3.2 s
        {72, "", 0.0f},  // clear 0.4 s later
        {120, "", 0.0f},
    };
    for (const BannerMoment& moment : moments) {
        Until(moment.ticks);
        SCOPED_TRACE(testing::Message() << moment.ticks * 0.05 << " s");
        EXPECT_EQ(BannerText(), moment.text);
        if (!std::isnan(moment.alpha)) {
            EXPECT_NEAR(PanelColor().a, moment.alpha, 1e-5f);
        }
    }
}

TEST_F(BannerTest, TheFadeOutStartsWhenTheTextIsCleared) {
    Ui().ShowInGameInfo("HI", kGreen);
    // Two letters put the clearing at tick 12 + 2 + 40 = 54. The checks at 53 and 55 stand one
    // tick to either side of it.
    Until(12 + 2 + 40 - 1);
    EXPECT_EQ(BannerText(), "HI");
    EXPECT_NEAR(PanelColor().a, 0.65f, 1e-5f);
    Until(12 + 2 + 40 + 1);
    EXPECT_EQ(BannerText(), "");
    EXPECT_LT(PanelColor().a, 0.65f);
    EXPECT_GT(PanelColor().a, 0.3f);
}

TEST_F(BannerTest, ANewBannerCutsOffTheOneBeingTyped) {
    Ui().ShowInGameInfo("HOSTAGE SAVED", kGreen);
    // Five letters by tick 16 (16 - 11), so the second call lands in the middle of typing.
    Until(16);
    ASSERT_EQ(BannerText(), "HOSTA");
    // Ticks count from the second call from here on. Without the reset, Until(4) would ask for 4 -
    // 16 = -12 frames.
    done_ = 0;
    Ui().ShowInGameInfo("ENEMY KILLED", kRed);
    EXPECT_EQ(BannerText(), "") << "the green text vanishes at once";
    EXPECT_EQ(PanelColor(), Color(1.0f, 0.0f, 0.0f, 0.0f));
    Until(4);
    EXPECT_GT(PanelColor().a, 0.0f);
    EXPECT_LT(PanelColor().a, 0.65f) << "fading in toward 0.65";
    // Had the first banner's typing survived, its 13th letter would have come at its own tick 24,
    // which is tick 8 here, and the text would not be empty.
    Until(11);
    EXPECT_EQ(BannerText(), "");
    Until(12);
    EXPECT_EQ(BannerText(), "E");
    Until(23);
    EXPECT_EQ(BannerText(), "ENEMY KILLED");
    Until(64);
    EXPECT_EQ(BannerText(), "") << "cleared 3.2 s after the second call";
    Until(100);
    EXPECT_EQ(PanelColor(), Color(1.0f, 0.0f, 0.0f, 0.0f))
        << "nothing of the first banner came back";
}

// The 0.65 is absolute, not a factor: multiplied by the colour's alpha, the 0.2 case would end at
// 0.13. Eight ticks are enough for the fade-in, and the green channel shows that the rest of the
// colour is kept.
TEST_F(BannerTest, ThePanelReachesTheSameAlphaWhateverTheColoursAlpha) {
    for (const float alpha : {1.0f, 0.2f, 0.0f}) {
        Ui().ShowInGameInfo("SHIELD ACTIVATED", Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, alpha));
        Frames(8, kTick);
        EXPECT_NEAR(PanelColor().a, 0.65f, 1e-5f) << "colour alpha " << alpha;
        EXPECT_FLOAT_EQ(PanelColor().g, 235.0f / 255.0f);
    }
}

// With no letters the clearing falls at 12 + 0 + 40 = 52 ticks, or 2.6 s, and the fade ends at 60.
// The checks at 51, 53 and 61 keep one tick away from those edges.
TEST_F(BannerTest, AnEmptyTextTypesNothingAndFadesOutAfterTwoPointSixSeconds) {
    Ui().ShowInGameInfo("", kGreen);
    Until(51);
    EXPECT_EQ(BannerText(), "");
    EXPECT_NEAR(PanelColor().a, 0.65f, 1e-5f);
    Until(53);
    EXPECT_LT(PanelColor().a, 0.65f);
    Until(61);
    EXPECT_EQ(PanelColor().a, 0.0f);
}

TEST_F(BannerTest, ALetterBeyondAsciiIsTypedWhole) {
    // The first two bytes are one letter in UTF-8. Typing byte by byte would show half of it at
    // tick 12 and need until tick 15 for the whole text, instead of 14.
    Ui().ShowInGameInfo("\xC2\xA1OK", kGreen);
    Until(12);
    EXPECT_EQ(BannerText(), "\xC2\xA1");
    Until(14);
    EXPECT_EQ(BannerText(), "\xC2\xA1OK");
}

// The second request replaces the first before any frame runs, yet both must be in the trace. The
// colour is recorded as passed in, with its alpha of 0.5, although the panel ignores that alpha.
TEST_F(BannerTest, EveryRequestIsTracedWithItsTextAndColour) {
    trace.clear();
    Ui().ShowInGameInfo("HOSTAGE SAVED", kGreen);
    Ui().ShowInGameInfo("ENEMY KILLED", Color(1.0f, 0.0f, 0.0f, 0.5f));
    std::vector<nlohmann::json> banners;
    for (const auto& line : trace) {
        if (line["ev"] == "banner") {
            banners.push_back({line["text"], line["color"]});
        }
    }
    EXPECT_EQ(banners, (std::vector<nlohmann::json>{
                           {"HOSTAGE SAVED", {0.0, 1.0, 0.0, 1.0}},
                           {"ENEMY KILLED", {1.0, 0.0, 0.0, 0.5}},
                       }));
}

class InfoPageTest : public UIManagerTest {
protected:
    static bool PageShown() { return Ui().infoUI->activeSelf(); }
    static float PanelScale() { return Ui().infoBg->localScale().x; }
};

TEST_F(InfoPageTest, ASelfClosingPageGrowsStaysAndShrinksAway) {
    Ui().ShowInfo("Hover to rescue", true, 1.0f);
    EXPECT_TRUE(PageShown());
    EXPECT_TRUE(Ui().infoClosePage->activeSelf());
    EXPECT_EQ(Ui().infoText->text, "Hover to rescue");
    EXPECT_EQ(PanelScale(), 0.0f);
    Frames(2);
    EXPECT_GT(PanelScale(), 0.0f);
    EXPECT_LT(PanelScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(PanelScale(), 1.0f) << "grown after 0.5 s";
    Frames(5);
    EXPECT_TRUE(PageShown());
    EXPECT_LT(PanelScale(), 1.0f) << "shrinking from 1 s";
    Frames(3);
    EXPECT_FALSE(PageShown()) << "hidden after 1.5 s";
    EXPECT_EQ(PanelScale(), 0.0f);
}

// The 0.5 s passed here has no effect when the page may not close itself: after 40 frames, 5 s, it
// is still at full size.
TEST_F(InfoPageTest, APageThatCannotCloseStaysUntilClosed) {
    Ui().ShowInfo("Read me", false, 0.5f);
    EXPECT_FALSE(Ui().infoClosePage->activeSelf());
    Frames(40);
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(PanelScale(), 1.0f);
    Ui().CloseInfoPage();
    EXPECT_FALSE(PageShown());
}

// Closing after 0.5 s of a 2 s page has to end the pending tween too; left active, it could still
// act on a page opened later.
TEST_F(InfoPageTest, ClosingEarlyFinishesTheSelfClosingAtOnce) {
    Ui().ShowInfo("Soon gone", true, 2.0f);
    Frames(4);
    Ui().CloseInfoPage();
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(PanelScale(), 0.0f);
    EXPECT_FALSE(Ui().closeInfoTween.IsActive());
}

// Finishing the earlier page hides it, so that must happen before the second is shown, or the new
// page would be hidden with it.
TEST_F(InfoPageTest, ANewPageFinishesTheEarlierSelfClosingFirstAndStaysOpen) {
    for (const bool canClose : {true, false}) {
        SCOPED_TRACE(canClose ? "the new page closes itself" : "the new page stays");
        Ui().ShowInfo("First", true, 2.0f);
        Frames(4);
        Ui().ShowInfo("Second", canClose, 2.0f);
        EXPECT_TRUE(PageShown());
        EXPECT_EQ(Ui().infoText->text, "Second");
        Frames(16);  // 2 s: the first page would have closed by now
        EXPECT_TRUE(PageShown());
        Frames(4);  // 2.5 s after the second page
        EXPECT_EQ(PageShown(), !canClose);
        Ui().CloseInfoPage();
        Frames(1);
    }
}

}  // namespace
}  // namespace sky::test
