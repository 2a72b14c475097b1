// The tutorial pages on the shipped game scene: the page's text and window, closing by taps,
// sequences and the ramp back, and the "Tutorial" flag.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/graphics/camera.h"
#include "platform/physics/box_collider.h"
#include "tutorial_fixture.h"
#include "ui/tutorial_trigger.h"

namespace sky::test {
namespace {

// Runs on the shipped game scene. The manager and the pointer keep static state, so both are reset
// before the scene opens and again before the flow fixture is torn down.
class TutorialManagerTest : public FlowTest, public TutorialFixture {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ResetTutorial();
        OpenGameScene();
    }
    void TearDown() override {
        ResetTutorial();
        FlowTest::TearDown();
    }
    // Hides the fixture's three-argument Tap and supplies this test's world and frame length. Each
    // tap therefore advances the game by one frame.
    void Tap(Vector2 at) { TutorialFixture::Tap(world, at, kFrame); }
    static RectTransform& TextBox() {
        return *RectTransform::Of(Manager().tutorialText->gameObject());
    }
};

TEST_F(TutorialManagerTest, ThePageAlignsItsTextAndMovesItsBoxOnlyWhenItAsks) {
    // Read before the first page is shown, since a page may move the box and the authored place
    // could not be read from it afterwards.
    const Vector2 authored = TextBox().anchoredPosition;
    struct Case {
        TutorialTextPosition position;
        bool changeTextPadding;
        TextAnchor alignment;
        Vector2 box;
    };
    // One manager, pages one after another: a moved box goes back for the page after it.
    const Case cases[] = {
        {TutorialTextPosition::Top, false, TextAnchor::UpperCenter, authored},
        {TutorialTextPosition::Bottom, true, TextAnchor::LowerCenter, Vector2(40.0f, 300.0f)},
        {TutorialTextPosition::Mid, false, TextAnchor::MiddleCenter, authored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        TutorialInfo page = Page("words");
        page.textPosition = c.position;
        page.changeTextPadding = c.changeTextPadding;
        // Every page carries the padding, including those with changeTextPadding off, which shows
        // that the flag decides and not the value.
        page.textPadding = Vector2(40.0f, 300.0f);
        Manager().ShowTutorialInfo(page);
        EXPECT_EQ(Manager().tutorialText->text, "words");
        EXPECT_EQ(Manager().tutorialText->alignment, c.alignment);
        EXPECT_EQ(TextBox().anchoredPosition, c.box);
    }
}

TEST_F(TutorialManagerTest, TheWindowFramesAPointAnObjectOrAHudElement) {
    // The screen is 540x960: half a pixel per reference unit, the centre at (270, 480).
    GameObject* crate = world.CreateGameObject("Crate");
    crate->transform().SetPosition(Vector3(3.0f, 0.0f, 4.0f));
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector2 crateOnScreen(camera->WorldToScreenPoint(Vector3(3.0f, 0.0f, 4.0f)));
    RectTransform* hud =
        LevelLoader::CurrentLevel->Find("Canvas/InGameUI/Hostages")->GetComponent<RectTransform>();
    // A HUD element's position is already in screen pixels, so it is compared as it stands, while
    // the crate has to go through the camera.
    const Vector2 hudOnScreen(hud->position());

    struct Case {
        const char* what;
        Transform* target;
        Vector2 centre;
    };
    // The plain point is in reference units from the centre: (100, -200) halves to (50, -100)
    // pixels, which gives (320, 380).
    const Case cases[] = {
        {"point", nullptr, Vector2(270.0f + 50.0f, 480.0f - 100.0f)},
        {"object", &crate->transform(), crateOnScreen},
        {"hud element", &hud->transform(), hudOnScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same mask position is set in every case, so the object and HUD cases also show that
        // a target takes its place. The size stays in reference units and is not halved.
        TutorialInfo page = Framed("look", Vector2(100.0f, -200.0f), Vector2(300.0f, 160.0f));
        page.targetObject = c.target;
        Manager().ShowTutorialInfo(page);
        EXPECT_NEAR(WindowCentre().x, c.centre.x, 1e-3f);
        EXPECT_NEAR(WindowCentre().y, c.centre.y, 1e-3f);
        EXPECT_EQ(WindowSize(), Vector2(300.0f, 160.0f));
    }

    TutorialInfo unmasked = Framed("everything dimmed", Vector2(0.0f), Vector2(300.0f));
    // The page still has a position and a size of 300, but with showMask off the window shrinks to
    // nothing and the dimming has no hole.
    unmasked.showMask = false;
    Manager().ShowTutorialInfo(unmasked);
    EXPECT_EQ(WindowSize(), Vector2(0.0f));
}

TEST_F(TutorialManagerTest, APageClosesByATapAnywhereOrOnlyByOneInsideItsWindow) {
    // The window below is 300 units wide, which is 150 pixels, and spans x 195 to 345 and y 405 to
    // 555. The corner and the haptics button both lie outside it.
    const Vector2 corner(20.0f, 20.0f);
    const Vector2 centre(270.0f, 480.0f);
    // The start screen's haptics button lies under the dimming layer.
    const Vector2 hapticsButton(540.0f - 55.0f, 960.0f - 55.0f);

    // A page without clickMaskToClose uses the full-screen closing panel, and one with it uses the
    // panel of the window's area. Just one of the two is active at a time, and that decides which
    // taps count.
    Manager().ShowTutorialInfo(Page("tap anywhere"));
    EXPECT_TRUE(Manager().fullscreenCloseTutorialPanel->activeSelf());
    EXPECT_FALSE(Manager().areaCloseTutorialPanel->activeSelf());
    Tap(corner);
    EXPECT_FALSE(PageOpen());

    Manager().ShowTutorialInfo(Framed("tap the window", Vector2(0.0f), Vector2(300.0f), true));
    EXPECT_FALSE(Manager().fullscreenCloseTutorialPanel->activeSelf());
    EXPECT_TRUE(Manager().areaCloseTutorialPanel->activeSelf());
    Tap(corner);
    Tap(hapticsButton);
    EXPECT_TRUE(PageOpen()) << "a tap outside the window closes nothing";
    EXPECT_TRUE(Haptics::IsEnabled()) << "nor reaches the button under the dimming";
    Tap(centre);
    EXPECT_FALSE(PageOpen());
}

TEST_F(TutorialManagerTest, ASequenceShowsItsPagesInTurnThenRampsTimeBackOverASecond) {
    RecordEvents();
    const std::vector<TutorialInfo> pages = {Page("one"), Page("two"), Page("three")};
    // The span overload works on pages the caller keeps, unlike the one that takes a vector by
    // move. The size check at the end relies on this.
    Manager().ShowTutorialInfo(std::span<const TutorialInfo>(pages));
    EXPECT_EQ(GameManager::gameState, GameState::Paused);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game freezes at once";
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));

    // Two closes step from page one to page three. Each raises "enter" for the new page first and
    // "changed" after it, and the game stays frozen in between.
    Manager().CloseTutorialPage();
    Manager().CloseTutorialPage();
    EXPECT_EQ(Manager().tutorialText->text, "three");
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "enter", "changed", "enter", "changed"}));

    // With no page left, this close raises "close" instead, and the state returns at once while
    // the time scale lags behind.
    Manager().CloseTutorialPage();
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(GameManager::gameState, GameState::InGame) << "back in play at once";
    EXPECT_EQ(events.back(), "close");
    Frames(4);  // half a second of real time
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    // Together with the four frames before, this makes the full second, after which the scale must
    // be exactly 1 and not merely near it.
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    EXPECT_EQ(OpenedPages(trace), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(pages.size(), 3u) << "the caller's pages are left as they were";
}

TEST_F(TutorialManagerTest, AListHandedOverIsUsedUpAsItsPagesAreShown) {
    std::vector<TutorialInfo> pages = {Page("one"), Page("two")};
    Manager().ShowTutorialInfo(std::move(pages));
    // An assertion that stops the test, because reading through an empty optional on the next line
    // would be undefined.
    ASSERT_TRUE(Manager().tutorialList.has_value());
    // Showing a page takes it off the list: of two pages, one is on the screen and one waits.
    // After the next close the list is still held, but empty.
    EXPECT_EQ(Manager().tutorialList->size(), 1u);
    Manager().CloseTutorialPage();
    EXPECT_TRUE(Manager().tutorialList->empty());
    EXPECT_EQ(Manager().tutorialText->text, "two");
}

TEST_F(TutorialManagerTest, PagesThatCannotBeShownShowNothing) {
    // An empty sequence has no first page to show, and it is reported by an exception rather than
    // ignored.
    EXPECT_THROW(Manager().ShowTutorialInfo(std::span<const TutorialInfo>()), IndexOutOfRangeError);
    TutorialInfo unnamed = Page("nowhere");
    // A value outside the enumeration, as damaged data might bring in. The error has to name the
    // field it came from.
    unnamed.textPosition = static_cast<TutorialTextPosition>(7);
    try {
        Manager().ShowTutorialInfo(unnamed);
        ADD_FAILURE() << "a text position without a name was taken";
    } catch (const OutOfRangeError& error) {
        EXPECT_EQ(error.argument(), "textPosition");
    }
    // Both failures must come before any side effect: no open panel, no pause and no traced page,
    // or the game would be left frozen behind nothing.
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_TRUE(OpenedPages(trace).empty());
}

TEST_F(TutorialManagerTest, ClosingThePagesOfAWonLevelLeavesTheWinScreenUp) {
    // The level is already in the Finish state when the page opens, so that is the state the pages
    // must give back, not InGame.
    GameManager::EndGame(true);
    Manager().ShowTutorialInfo(Page("saved"));
    // A page of a sequence opened over it keeps the state the first one paused.
    const std::vector<TutorialInfo> pages = {Page("one"), Page("two")};
    // This opens while the first page has the game paused. If the manager remembered the state
    // anew here, it would remember Paused and return to that after the last close.
    Manager().ShowTutorialInfo(std::span<const TutorialInfo>(pages));
    Manager().CloseTutorialPage();
    Manager().CloseTutorialPage();
    // One frame more than the second the ramp takes, so the time scale has settled.
    Frames(9);
    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    EXPECT_TRUE(UIManager::Instance->winUI->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Calls the trigger's handler directly, so no physics step is involved. The two colliders differ
// in their object's "Player" tag.
TEST_F(TutorialManagerTest, ATriggerOpensItsPageForThePlayerOnly) {
    GameObject* volume = world.CreateGameObject("HintVolume");
    auto* trigger = volume->AddComponent<TutorialTrigger>();
    trigger->tutorialInfo = Page("over the houses");
    GameObject* crate = world.CreateGameObject("Crate");
    auto* crateCollider = crate->AddComponent<BoxCollider>();
    GameObject* vehicle = world.CreateGameObject("Vehicle");
    vehicle->SetTag("Player");
    auto* vehicleCollider = vehicle->AddComponent<BoxCollider>();

    // The crate comes first because the trigger switches its volume off once it has fired. In the
    // other order the crate would meet a spent trigger and prove nothing.
    trigger->OnTriggerEnter(*crateCollider);
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(volume->activeSelf()) << "still armed";
    trigger->OnTriggerEnter(*vehicleCollider);
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(Manager().tutorialText->text, "over the houses");
    EXPECT_FALSE(volume->activeSelf()) << "it fires once";
}

// The flag: a run starts the tutorial when nothing is stored, and the next level load of that
// run, whatever its kind, stores "Tutorial" = 1 (once).
class TutorialFlagTest : public FlowTest,
                         public TutorialFixture,
                         public ::testing::WithParamInterface<bool> {
protected:
    // Unlike the fixture above, this one leaves the scene closed, since one test has to store the
    // flag between creating the scene and its first frame.
    void SetUp() override {
        FlowTest::SetUp();
        ResetTutorial();
    }
    void TearDown() override {
        ResetTutorial();
        FlowTest::TearDown();
    }
    // Looks for the tutorial under the manager's own object and not under the level, which is why
    // it can still be there after a level has been replaced.
    static GameObject* TutorialContent() {
        GameObject& manager = Manager().gameObject();
        return manager.Find("Level01Tutorial");
    }
    // Counts writes in the trace rather than reading the stored value, because a second write of 1
    // would leave the value the same.
    int FlagWrites() const {
        int writes = 0;
        for (const auto& line : trace) {
            writes += line["ev"] == "setting_written" && line["key"] == "Tutorial" ? 1 : 0;
        }
        return writes;
    }
};

TEST_P(TutorialFlagTest, TheLevelLoadAfterTheStartStoresTheFlag) {
    OpenGameScene();
    ASSERT_NE(TutorialContent(), nullptr) << "the first run copies the tutorial";
    EXPECT_FALSE(SettingsStore::Shared().HasKey(kTutorialKey)) << "not by the first level";

    const bool next = GetParam();
    // The parameter picks the kind of load: true goes to the next level and false restarts this
    // one. Either must store the flag.
    next ? LevelLoader::Instance->NextLevel() : LevelLoader::Instance->RestartLevel();
    Frames(2);
    EXPECT_EQ(SettingsStore::Shared().GetInt(kTutorialKey, 0), 1);
    EXPECT_NE(TutorialContent(), nullptr) << "the running tutorial goes on";
    // A further load in the same run, after which the count must still be one.
    LevelLoader::Instance->RestartLevel();
    Frames(2);
    EXPECT_EQ(FlagWrites(), 1);
}

INSTANTIATE_TEST_SUITE_P(NextOrRestart, TutorialFlagTest, ::testing::Bool());

TEST_F(TutorialFlagTest, AFlagStoredBeforeTheManagersFirstFrameKeepsTheTutorialOff) {
    // The scene is created by hand without stepping the world, which leaves room to store the flag
    // before the manager's first frame reads it.
    Assets::Get().InstantiateScene(world, "game");
    SettingsStore::Shared().SetInt(kTutorialKey, 1);
    Frames(1);
    EXPECT_EQ(TutorialContent(), nullptr);
    LevelLoader::Instance->NextLevel();
    Frames(2);
    // The SetInt call above is traced as well, so a count of one means that the level load added
    // nothing.
    EXPECT_EQ(FlagWrites(), 1) << "only the test's own write";
}

}  // namespace
}  // namespace sky::test
