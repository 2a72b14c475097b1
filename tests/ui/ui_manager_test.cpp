/*
 * Drives the UI through its public handlers and the game state, then checks which screens are
 * visible, what the captions say and how time runs. Button handlers act only when a 0.2 s press
 * animation has ended, so tests step frames of 0.125 s: after one the press is still running,
 * after two it is over. Resume is the exception and acts at once. Moving to another level or
 * retrying destroys the current UI, so Ui() must be asked for again afterwards, not kept from
 * before.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

// Failing keeps the level caption visible while winning hides it, and continuing after a failure
// goes back to the same screens as play.
TEST_F(UIManagerTest, EachStateShowsItsScreens) {
    EXPECT_EQ(Shown(), (Screens{"startUI"}));
    EXPECT_EQ(Ui().currentLevelText->text, "1") << "level 1 while Level is 0";
    EXPECT_EQ(Ui().startLevelText->text, "LEVEL 1") << "the start screen's own caption";
    Play();
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI"}));
    Ui().ChangeGamePauseState();
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI", "pauseUI"}));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Ui().ChangeGamePauseState();
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    GameManager::EndGame(false);
    EXPECT_EQ(Shown(), (Screens{"levelUI", "failContainer", "failUI"}));
    Ui().OnPlayerContinueLevel();
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI"}));
    EXPECT_EQ(GameManager::gameState, GameState::InGame) << "continuing is wired to the game";
    GameManager::EndGame(true);
    EXPECT_EQ(Shown(), (Screens{"winContainer", "winUI"}));
}

// The press runs on game time: four frames at time scale 0 would be 0.5 s, well past its 0.2 s,
// and still add nothing. One more frame after that brings it to 0.25 s, and the action and its
// haptic come together.
TEST_F(UIManagerTest, PlayActsWhenItsPressAnimationEndsAndNotWhilePaused) {
    const std::size_t haptics = HapticCount();
    Ui().OnPlayButtonClicked(ButtonRect("Canvas/StartUI/PlayButton"));
    Frames(1);
    EXPECT_EQ(Shown(), (Screens{"startUI"})) << "0.125 s into the 0.2 s press";
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_EQ(HapticCount(), haptics);
    Time::setTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(GameManager::gameState, GameState::Start) << "the press stands still while paused";
    Time::setTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    EXPECT_EQ(HapticCount(), haptics + 1);
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI"}));
}

// The game state has to be looked at when the press ends, not only when it begins. The level is
// won at 0.125 s, so the press ending at 0.2 s must be dropped; startUI stays visible because play
// never hid it.
TEST_F(UIManagerTest, APlayPressThatEndsAfterTheLevelEndedStartsNothing) {
    int levelStarted = 0;
    Ui().OnLevelStarted.AddListener(Callback<>([&] { ++levelStarted; }));
    const std::size_t haptics = HapticCount();
    Ui().OnPlayButtonClicked(ButtonRect("Canvas/StartUI/PlayButton"));
    Frames(1);
    GameManager::EndGame(true);
    Frames(2);
    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    EXPECT_EQ(Shown(), (Screens{"startUI", "winContainer", "winUI"}));
    EXPECT_EQ(levelStarted, 0);
    EXPECT_EQ(HapticCount(), haptics + 1) << "the win screen's haptic only";
}

// Covers a repeated click during the press, a click after its action has run, and a different
// button clicked while another press is running.
TEST_F(UIManagerTest, OnePressOneAction) {
    int started = 0;
    GameManager::OnGameStarted.Add(Callback<>([&] { ++started; }));
    RectTransform* play = ButtonRect("Canvas/StartUI/PlayButton");
    Ui().OnPlayButtonClicked(play);
    Ui().OnPlayButtonClicked(play);
    Frames(2);
    Ui().OnPlayButtonClicked(play);
    Frames(2);
    EXPECT_EQ(started, 1);

    GameManager::EndGame(true);
    RectTransform* next = ButtonRect("Canvas/WinScreen/WinUI/NextButton");
    Ui().OnNextButtonClicked(next);
    Ui().OnNextButtonClicked(next);
    // Retry comes while Next is still being pressed and must be ignored. Level counts from 0, so a
    // single advance gives Level 1, "Level02" and caption 2; a second advance or a reload would
    // change these.
    Ui().OnRetryButtonClicked(ButtonRect("Canvas/FailScreen/FailUI/RetryButton"));
    Frames(4);
    EXPECT_EQ(LevelLoader::Level, 1);
    EXPECT_EQ(CurrentLevelName(), "Level02");
    EXPECT_EQ(Ui().currentLevelText->text, "2");
    EXPECT_EQ(Ui().startLevelText->text, "LEVEL 2");
}

TEST_F(UIManagerTest, ThePauseMenuResumesAndRetriesWhileTheGameStandsStill) {
    Play();
    // Looks the button up in the current level and clicks it as a component, so the wiring from
    // button to handler is tested as well.
    const auto click = [](const char* button) {
        LevelLoader::CurrentLevel->Find(std::string("Canvas/PauseUI/") + button)
            ->GetComponent<Button>()
            ->Click();
    };
    Ui().ChangeGamePauseState();
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI", "pauseUI"}));
    click("ResumeButton");
    EXPECT_EQ(Shown(), (Screens{"inGameUI", "levelUI"})) << "Resume acts at once";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);

    Ui().ChangeGamePauseState();
    // Watches the UI of the paused attempt: the reference turns null once that object is
    // destroyed, which tells a real reload from a mere reset of the state.
    const Ref<UIManager> paused = UIManager::Instance;
    click("RetryButton");
    // With the time scale at 0 a press on game time would never end, so this one has to run on
    // real time, unlike the Play press.
    Frames(1);
    EXPECT_TRUE(paused.Get()) << "0.125 s into the 0.2 s press, on real time";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Frames(3);
    EXPECT_FALSE(paused.Get()) << "the level was loaded again";
    EXPECT_EQ(CurrentLevelName(), "Level01");
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the new attempt does not start frozen";
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    EXPECT_EQ(Shown(), (Screens{"startUI"}));
    // Leaves time for anything left over from the old attempt to freeze the new one.
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A tween of 10 s is only 0.25 s along when the retry press ends, so a value of exactly 5 and a
// completion callback can only come from finishing it early. Tweens that outlived the level could
// go on calling back into objects that are gone.
TEST_F(UIManagerTest, LeavingALevelCompletesEveryRunningTweenFirst) {
    Play();
    float value = 0.0f;
    bool completed = false;
    const TweenHandle running = Tween::Value(0.0f, 5.0f, 10.0f, [&](float v) {
                                    value = v;
                                }).OnComplete([&] { completed = true; });
    GameManager::EndGame(false);
    Ui().OnRetryButtonClicked(ButtonRect("Canvas/FailScreen/FailUI/RetryButton"));
    Frames(1);
    EXPECT_FALSE(completed);
    Frames(1);
    EXPECT_TRUE(completed) << "the press ended: every tween jumped to its end";
    EXPECT_EQ(value, 5.0f);
    EXPECT_FALSE(running.IsActive());
    // Retry loads the same level again, so the index stays 0.
    Frames(1);
    EXPECT_EQ(CurrentLevelName(), "Level01");
    EXPECT_EQ(LevelLoader::Level, 0);
}

TEST_F(UIManagerTest, LeavingDuringASlowMotionFinishesItInsteadOfKeepingTheGameSlow) {
    Play();
    GameManager::MakeSlowMotion(2.0f, 0.2f, true);
    Frames(2);
    GameManager::EndGame(true);
    Ui().OnNextButtonClicked(ButtonRect("Canvas/WinScreen/WinUI/NextButton"));
    // The press runs on slowed game time.
    for (int frame = 0; frame < 40 && CurrentLevelName() != "Level02"; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(CurrentLevelName(), "Level02");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Five more seconds would reveal a leftover of the slow motion changing the time scale again
    // after the load.
    Frames(40);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UIManagerTest, HostageIconsShowTheCountAndPulseWhenSaved) {
    Ui().ShowHostages(3);
    std::vector<bool> visible;
    for (const Ref<Image>& icon : Ui().hostageImages) {
        visible.push_back(icon->gameObject().activeSelf());
    }
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false, false, false}));

    // The argument is an index from 0, so 2 marks the third icon.
    Ui().DecreaseHostage(2);
    Image& third = *Ui().hostageImages[2];
    EXPECT_EQ(third.sprite, Ui().collectedHostage);
    // Three frames add up to about 0.4 s, the peak of the pulse at double size. The slightly
    // longer steps that follow bring the total just past 0.8 s, so the return to normal size has
    // ended.
    Frames(3, 0.1333333f);
    EXPECT_NEAR(third.transform().localScale().x, 2.0f, 1e-3f);
    Frames(3, 0.1333334f);
    EXPECT_NEAR(third.transform().localScale().x, 1.0f, 1e-3f);

    // There are seven icons, so 7 and -1 lie just outside the valid indices 0 to 6 and must be
    // ignored.
    Ui().DecreaseHostage(7);
    Ui().DecreaseHostage(-1);
    EXPECT_NE(Ui().hostageImages[4]->sprite, Ui().collectedHostage);
}

TEST_F(UIManagerTest, TheWinPictureIsDrawnFromItsListAndAnEmptyListKeepsTheAuthoredOne) {
    const Sprite authored = Ui().winEmojiImage->sprite;
    Ui().winEmojiSprites.clear();
    EXPECT_NO_THROW(Ui().OnPlayerCompletedLevel());
    EXPECT_EQ(Ui().winEmojiImage->sprite, authored);
    // With a single entry the draw can have only one result, so the test does not depend on
    // chance.
    Ui().winEmojiSprites = {Sprite::Load("coin")};
    Ui().OnPlayerCompletedLevel();
    EXPECT_EQ(Ui().winEmojiImage->sprite, Sprite::Load("coin"));
}

// The exact list catches a doubled event as well as a missing one. Only real changes are logged,
// in the order they happen; winContainer becomes visible with winUI but has no event of its own.
TEST_F(UIManagerTest, ScreenChangesAreTracedOnce) {
    trace.clear();
    Play();
    GameManager::EndGame(true);
    std::vector<std::string> screens;
    for (const auto& line : trace) {
        if (line["ev"] == "screen") {
            screens.push_back(line["name"].get<std::string>() + (line["shown"] ? "+" : "-"));
        }
    }
    EXPECT_EQ(screens,
              (Screens{"startUI-", "inGameUI+", "levelUI+", "inGameUI-", "levelUI-", "winUI+"}));
}

}  // namespace
}  // namespace sky::test
