/*
 * Checks how the game manager moves the shipped first level between start, play, pause and end,
 * and how it drives the time scale, the camera's field of view and the money along the way. Each
 * test opens the real game scene, calls the manager's operations directly, steps whole frames and
 * reads the result back from the static game state, the clock, the level UI, the settings store
 * and the trace. Frames last 0.125 s, so eight make one second and the frame counts below
 * translate exactly into points on a timeline. The state, clock and store are shared by the whole
 * process, so the base fixture's reset before and after each test is what keeps the tests
 * independent.
 */
#include "flow/game_manager.h"

#include <gtest/gtest.h>

#include "flow/final_scene_controller.h"
#include "flow/game_reference_holder.h"
#include "flow/utilities.h"
#include "flow_fixture.h"
#include "platform/core/errors.h"
#include "platform/graphics/camera.h"
#include "player/player_controller.h"

namespace sky::test {
namespace {

// The accessors look up the current instance on each call, because a level swap replaces the
// manager and UI. A reference kept from before a swap must not be used after it.
class GameManagerTest : public FlowTest {
protected:
    // The base set-up has to come first: it resets the static state and loads the project's tags
    // and layers, which the scene data names.
    void SetUp() override {
        FlowTest::SetUp();
        OpenGameScene();
    }
    static UIManager& Ui() { return *UIManager::Instance; }
    static Camera& GameCamera() { return *GameReferenceHolder::Instance->cameraComponent; }
    // Counts from the start of the test, opening of the scene included, and keeps adding up across
    // level swaps.
    int TraceCount(const std::string& event) const {
        int count = 0;
        for (const auto& line : trace) {
            count += line["ev"] == event ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GameManagerTest, StartGameSwitchesTheVehicleOnAndNotifiesOnce) {
    int started = 0;
    GameManager::OnGameStarted.Add(Callback<>([&] { ++started; }));
    PlayerMovement& movement = *GameManager::Instance->player->movement;
    EXPECT_FALSE(movement.enabled());
    GameManager::Instance->StartGame();
    EXPECT_TRUE(movement.enabled());
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    EXPECT_EQ(started, 1);

    // Movement is switched off and health put below zero by hand, so the checks after ContinueGame
    // can only pass if it restores both.
    movement.SetEnabled(false);
    PlayerStats::SetHealth(-20.0f);
    GameManager::EndGame(false);
    GameManager::Instance->ContinueGame();
    EXPECT_TRUE(movement.enabled());
    EXPECT_EQ(PlayerStats::Health(), 100.0f);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    EXPECT_EQ(started, 1) << "continuing is not a new start";
}

TEST_F(GameManagerTest, EndGameActsOncePerLevel) {
    GameManager::Instance->StartGame();
    GameManager::EndGame(true);
    // The opposite result is used for the second call, so a repeat that got through would show the
    // fail screen as well as a second trace event.
    GameManager::EndGame(false);
    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    EXPECT_TRUE(Ui().winUI->activeSelf());
    EXPECT_FALSE(Ui().failUI->activeSelf());
    EXPECT_EQ(TraceCount("game_end"), 1);

    // The next level brings a new manager in Start, which admits one end again.
    LevelLoader::Instance->RestartLevel();
    Frames(2);
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    GameManager::EndGame(false);
    EXPECT_TRUE(Ui().failUI->activeSelf());
    // Two in total, one for each level, since the trace is not cleared by the restart.
    EXPECT_EQ(TraceCount("game_end"), 2);
}

TEST_F(GameManagerTest, FinalSceneEndsTheLevelOnceAndIsFoundAfterALevelSwap) {
    // Asking before any controller exists also shows that an empty answer is not remembered: the
    // same lookup must find the one added next.
    EXPECT_EQ(Utilities::_FinalSceneController(), nullptr);
    GameObject* spot = world.CreateGameObject("FinalSpot", &LevelLoader::CurrentLevel->transform());
    spot->AddComponent<FinalSceneController>();
    FinalSceneController* found = Utilities::_FinalSceneController();
    ASSERT_NE(found, nullptr);
    found->StartFinalScene();
    found->StartFinalScene();
    EXPECT_EQ(TraceCount("game_end"), 1);
    EXPECT_TRUE(Ui().winUI->activeSelf());

    LevelLoader::Instance->NextLevel();
    Frames(3);
    EXPECT_EQ(Utilities::_FinalSceneController(), nullptr) << "the old level's one is gone";
    // A new controller under the new level must be found in place of the old one, with its started
    // flag still clear.
    world.CreateGameObject("FinalSpot", &LevelLoader::CurrentLevel->transform())
        ->AddComponent<FinalSceneController>();
    FinalSceneController* next = Utilities::_FinalSceneController();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->finalIsStarted);
    EXPECT_EQ(&Utilities::_GameManager(), GameManager::Instance.Get());
    EXPECT_EQ(&Utilities::_UIManager(), UIManager::Instance.Get());
    EXPECT_EQ(&Utilities::_GameReferenceHolder(), GameReferenceHolder::Instance.Get());
}

TEST_F(GameManagerTest, PausingWithoutAnimationActsAtOnceWhateverTheState) {
    GameManager::GamePauseState(true, false, 1.0f);
    EXPECT_EQ(GameManager::gameState, GameState::Paused);
    // Read without stepping a frame: with animation off, the one-second duration passed in has no
    // effect.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    GameManager::GamePauseState(false, false, 1.0f);
    EXPECT_EQ(GameManager::gameState, GameState::InGame) << "although play never began";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// One row of the pause table: started and ended choose the calls made before pausing, pauses is
// how many pause calls follow, and resumedTo is the state a single resume must reach.
struct ResumeCase {
    const char* name;
    bool started;
    bool ended;
    int pauses;
    GameState resumedTo;
};

class PauseResume : public GameManagerTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(PauseResume, AResumeGoesBackToPlayUnlessTheLevelHadEnded) {
    const ResumeCase& c = GetParam();
    if (c.started) {
        GameManager::Instance->StartGame();
    }
    if (c.ended) {
        GameManager::EndGame(true);
    }
    for (int i = 0; i < c.pauses; ++i) {
        // The first pause is immediate and a later one animated, so with two pauses the second
        // arrives when the state is already Paused. It must not replace the remembered state, or a
        // finished level would resume to something other than Finish.
        GameManager::GamePauseState(true, i > 0, 1.0f);
        EXPECT_EQ(GameManager::gameState, GameState::Paused);
    }
    GameManager::GamePauseState(false, false, 1.0f);
    EXPECT_EQ(GameManager::gameState, c.resumedTo) << c.name;
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;

    // An ended level admits no second end and no late start.
    GameManager::EndGame(false);
    // By now each row has ended, either before the pause or through the call above, so this start
    // must be refused. The single game_end comes from whichever end was first, which is why the
    // fail screen shows only in rows that had not ended earlier.
    GameManager::Instance->StartGame();
    EXPECT_EQ(TraceCount("game_end"), 1) << c.name;
    EXPECT_EQ(Ui().failUI->activeSelf(), !c.ended) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, PauseResume,
    ::testing::Values(ResumeCase{"from Start", false, false, 1, GameState::InGame},
                      ResumeCase{"from InGame", true, false, 1, GameState::InGame},
                      ResumeCase{"from Finish", true, true, 1, GameState::Finish},
                      ResumeCase{"from Finish, paused twice", true, true, 2, GameState::Finish},
                      ResumeCase{"from InGame, paused twice", true, false, 2, GameState::InGame}));

TEST_F(GameManagerTest, AStartAfterTheLevelHasEndedDoesNothing) {
    int started = 0;
    GameManager::OnGameStarted.Add(Callback<>([&] { ++started; }));
    PlayerMovement& movement = *GameManager::Instance->player->movement;
    // The level is ended straight from Start, without play having begun, and that end still
    // counts.
    GameManager::EndGame(true);
    GameManager::Instance->StartGame();
    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    EXPECT_FALSE(movement.enabled());
    EXPECT_EQ(started, 0);
}

// The parameter tells whether the pause is animated; both kinds must win over a running slow
// motion.
class PauseDuringSlowMotion : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseDuringSlowMotion, ThePauseHoldsTheTimeScaleAndTheSlowMotionWritesAgainOnResume) {
    const bool animated = GetParam();
    GameManager::MakeSlowMotion(2.0f, 0.2f, false);
    Frames(2);  // 0.25 s into the 1 s slow-down
    GameManager::GamePauseState(true, animated, 0.25f);
    float last = Time::timeScale();
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        // Not greater, rather than less, because the immediate pause is already at 0. A rise would
        // mean the slow motion wrote its own scale during the pause. The animated pause lasts 0.25
        // s, two frames, so four frames leave it time to finish.
        EXPECT_LE(Time::timeScale(), last) << "paused frame " << frame;
        last = Time::timeScale();
    }
    EXPECT_EQ(Time::timeScale(), 0.0f);

    GameManager::GamePauseState(false, false, 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // 0.25 s before the pause, four paused frames of 0.125 s and this one add up to 0.875 s.
    Frames(1);  // 0.875 s: the slow-down's timeline ran on through the pause
    EXPECT_GT(Time::timeScale(), 0.2f);
    EXPECT_LT(Time::timeScale(), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The physics step shrinks with the time scale, here to 0.004 s.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseDuringSlowMotion, ::testing::Values(false, true));

TEST_F(GameManagerTest, AnimatedPausesRunOnRealTimeAndAnInterruptionStartsFromItsEnd) {
    GameManager::GamePauseState(true, true, 0.5f);
    EXPECT_EQ(GameManager::gameState, GameState::Paused);
    Frames(2);
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "half a second of real time";

    // This pause begins with the scale already at 0, yet half way through its second the scale is
    // above 0, so the fade does not start from the current value.
    GameManager::GamePauseState(true, true, 1.0f);
    Frames(4);
    const float halfway = Time::timeScale();
    EXPECT_GT(halfway, 0.0f);
    GameManager::GamePauseState(false, true, 1.0f);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    Frames(1);
    EXPECT_LT(Time::timeScale(), halfway) << "the resume runs from 0, not from where the pause was";
    Frames(1);
    const float rising = Time::timeScale();
    // With the two frames above this makes eight, the full second of the resume.
    Frames(6);
    EXPECT_GT(Time::timeScale(), rising);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The timeline is 1 s down, 2 s held and 1 s up, 4 s or 32 frames in all. Were it run on scaled
// time, the slowed clock would stretch it and the checkpoints would miss.
TEST_F(GameManagerTest, SlowMotionFollowsItsTimelineOnRealTime) {
    const float normalFov = GameCamera().fieldOfView();
    GameManager::MakeSlowMotion(2.0f, 0.2f, true);
    Frames(3);  // 0.375 s
    EXPECT_FLOAT_EQ(GameCamera().fieldOfView(), 120.0f);
    Frames(5);  // 1 s: slowed down
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * 0.2f);
    Frames(15);  // 2.875 s: held
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(GameCamera().fieldOfView(), 120.0f);
    Frames(4);  // 3.375 s: rising, the camera back
    EXPECT_GT(Time::timeScale(), 0.2f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(GameCamera().fieldOfView(), normalFov);
    Frames(5);  // 4 s and after
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "physics back at the project's step";
}

TEST_F(GameManagerTest, ASecondSlowMotionTakesOverAndRestoresTheFieldOfViewItFound) {
    const float normalFov = GameCamera().fieldOfView();
    GameManager::MakeSlowMotion(1.0f, 0.5f, true);
    Frames(4);
    const float scaleThen = Time::timeScale();
    GameManager::MakeSlowMotion(0.5f, 0.25f, true);
    // The call itself leaves the scale alone; the new slow motion first writes when a frame is
    // stepped.
    EXPECT_EQ(Time::timeScale(), scaleThen);
    // Eight frames down, four for the 0.5 s hold, eight up and three to spare.
    Frames(8 + 4 + 8 + 3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(GameCamera().fieldOfView(), 120.0f) << "the widened view was remembered";
    // Guards the check above, which would prove nothing if the normal view were 120 already.
    EXPECT_NE(normalFov, 120.0f);
}

TEST_F(GameManagerTest, SlowMotionWithoutACameraFailsAfterStoppingTheLastOne) {
    GameManager::MakeSlowMotion(1.0f, 0.5f, false);
    Frames(4);
    const float scaleThen = Time::timeScale();
    GameReferenceHolder::Instance->cameraComponent = nullptr;
    // The camera is required even though no change of view is asked for.
    EXPECT_THROW(GameManager::MakeSlowMotion(1.0f, 0.2f, false), MissingReferenceError);
    // 2.5 s more would have carried the first slow motion to its end at full speed, so an
    // unchanged scale shows it was stopped before the error was thrown.
    Frames(20);
    EXPECT_EQ(Time::timeScale(), scaleThen);
    // The camera is still null here, so a negative scale is reported ahead of the missing
    // reference.
    EXPECT_THROW(GameManager::MakeSlowMotion(1.0f, -1.0f, false), OutOfRangeError);
}

class MoneyTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        GameManager::Instance->StartGame();
        // Drops the events of opening and starting the level, leaving only what the test itself
        // causes.
        trace.clear();
    }
    // The fallback of -1 keeps a balance that was never written apart from a stored 0.
    static int StoredMoney() { return SettingsStore::Shared().GetInt("Money", -1); }
    // (amount, balance) of every money event of the test.
    std::vector<nlohmann::json> Earned() const {
        std::vector<nlohmann::json> earned;
        for (const auto& line : trace) {
            if (line["ev"] == "money") {
                earned.push_back({line["amount"], line["balance"]});
            }
        }
        return earned;
    }
    // Counts only active coins directly under the UI's object, so a coin that has landed and been
    // switched off no longer counts.
    static std::size_t FlyingCoins() {
        std::size_t flying = 0;
        GameObject& canvas = Ui().gameObject();
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            flying += canvas.child(i).name() == "Coin" && canvas.child(i).activeSelf() ? 1 : 0;
        }
        return flying;
    }
    static const Vector3 kWhere;
};

const Vector3 MoneyTest::kWhere{2.0f, 0.0f, 3.0f};

TEST_F(MoneyTest, MoneyEarnedInPlayIsStoredAtOnceAndTheCounterCatchesUpAsItsCoinsLand) {
    GameManager::EarnMoney(kWhere, 25);
    EXPECT_EQ(Earned(), (std::vector<nlohmann::json>{{25, 25}}));
    EXPECT_EQ(StoredMoney(), 25);
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 25);
    // The level's binding flies the coins, capped, from where the money was earned.
    EXPECT_EQ(FlyingCoins(), static_cast<std::size_t>(Ui().maxCoinsPerFlight));
    EXPECT_EQ(Ui().moneyText->text, "0") << "held back while the coins are in the air";
    // Seven frames are 0.875 s, just short of the 0.9 s flight; the eighth reaches 1 s and lands
    // the coins.
    Frames(7);
    EXPECT_EQ(Ui().moneyText->text, "0");
    Frames(1);
    EXPECT_EQ(FlyingCoins(), 0u);
    EXPECT_EQ(Ui().moneyText->text, "25") << "0.9 s later, as the coins land";
}

TEST_F(MoneyTest, AWinEarnsItsBonusAndTheWinScreenCountsUpTheLevelsEarnings) {
    const int bonus = GameManager::Instance->winMoney;
    EXPECT_GT(bonus, 0) << "authored in the level";
    GameManager::EarnMoney(kWhere, 20);
    GameManager::EndGame(true);
    // The bonus is a money event of its own, after the 20 earned in play, and its balance includes
    // both.
    EXPECT_EQ(Earned(), (std::vector<nlohmann::json>{{20, 20}, {bonus, 20 + bonus}}));
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 20 + bonus);
    EXPECT_EQ(StoredMoney(), 20 + bonus);
    Text& score = *Ui().endUIScoreText;
    Frames(4);
    EXPECT_LT(std::stoi(score.text), 20 + bonus) << "half way through the count";
    Frames(4);
    EXPECT_EQ(score.text, std::to_string(20 + bonus));

    LevelLoader::Instance->NextLevel();
    Frames(3);
    // The level's earnings start again from zero while the overall balance carries over.
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 0);
    EXPECT_EQ(PlayerStats::Money(), 20 + bonus);
    EXPECT_EQ(Ui().moneyText->text, std::to_string(20 + bonus)) << "the next level's HUD";
}

TEST_F(MoneyTest, ALostLevelKeepsItsEarningsAndNothingIsEarnedOnceTheLevelHasEnded) {
    GameManager::EarnMoney(kWhere, 0);
    GameManager::EarnMoney(kWhere, -5);
    GameManager::EarnMoney(kWhere, 30);
    GameManager::EndGame(false);
    GameManager::EarnMoney(kWhere, 40);
    EXPECT_EQ(Earned(), (std::vector<nlohmann::json>{{30, 30}}));
    // No frame has been stepped since the first call, so coins from all the calls would still be
    // in the air and a refused amount would push the count past one flight's cap.
    EXPECT_EQ(FlyingCoins(), static_cast<std::size_t>(Ui().maxCoinsPerFlight))
        << "the refused amounts flew nothing";

    LevelLoader::Instance->RestartLevel();
    Frames(2);
    EXPECT_EQ(PlayerStats::Money(), 30);
    EXPECT_EQ(StoredMoney(), 30);
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 0);
}

}  // namespace
}  // namespace sky::test
