// The first level's tutorial script over a vehicle built in code: when its pages open, where
// their windows point, and that each moment is taken once.
#include "ui/tutorial_controller.h"

#include <gtest/gtest.h>

#include "../player/vehicle_fixture.h"
#include "flow/game_reference_holder.h"
#include "platform/core/errors.h"
#include "tutorial_fixture.h"

namespace sky::test {
namespace {

// Joins the vehicle built in code with the tutorial helpers. The script finds its level through
// the managers made here, so a test can destroy and rebuild that level while the script lives on.
class TutorialControllerTest : public VehicleTest, public TutorialFixture {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        ResetTutorial();
        // The vehicle's camera gets the main camera's tag, and gets it again whenever a test
        // rebuilds the vehicle, since the tag belongs to the object and not to the fixture.
        camera->gameObject().SetTag("MainCamera");
        GameObject* page =
            world.Instantiate(Assets::Get().LoadTemplate("templates/ui/tutorial_page.json"));
        // The script under test is this one, not the shipped content.
        page->GetComponent<TutorialManager>()->tutorialPrefab.Reset();
        MakeLevelManagers();

        script = world.CreateGameObject("Script")->AddComponent<TutorialController>();
        // Only the second rescue page has a window. Its target is left unset here, so a target
        // found later was put there by the script.
        script->hostageSaveInfo = {Page("rescue one"),
                                   Framed("rescue two", Vector2(0.0f), Vector2(300.0f), true),
                                   Page("rescue three")};
        script->enemySightInfo = Framed("enemy", Vector2(0.0f), Vector2(200.0f));
        script->hostageUIInfo = Page("hostages");
        Frames(1);
        // Set after the first frame, so that each test begins in the Start state and its own
        // StartGame call is what begins play.
        GameManager::gameState = GameState::Start;
    }
    void TearDown() override {
        ResetTutorial();
        VehicleTest::TearDown();
    }
    // The level's GameManager and GameReferenceHolder for the test vehicle.
    void MakeLevelManagers() {
        managers = world.CreateGameObject("Managers");
        auto* holder = managers->AddComponent<GameReferenceHolder>();
        holder->playerController = player;
        holder->cameraComponent = camera;
        game = managers->AddComponent<GameManager>();
        game->player = player;
    }
    void CloseAll() {
        // Closing a page of a sequence opens the next one, so one call is not enough. The loop
        // ends when the panel itself is inactive.
        while (PageOpen()) {
            Manager().CloseTutorialPage();
        }
    }
    // Projects a world position to screen pixels and drops the depth, which makes it comparable
    // with WindowCentre.
    static Vector2 OnScreen(const Camera& eye, const Transform& target) {
        return Vector2(eye.WorldToScreenPoint(target.position()));
    }
    std::vector<std::string> Opened() const { return OpenedPages(trace); }

    TutorialController* script = nullptr;
    GameObject* managers = nullptr;
    GameManager* game = nullptr;
};

TEST_F(TutorialControllerTest, TheRescuePagesOpenOneSecondOfRealTimeAfterPlayBegins) {
    Time::setTimeScale(0.25f);  // a slow motion under way: the wait goes by real time
    game->StartGame();
    // Seven frames fall just short of the second and the eighth completes it. At a time scale of
    // 0.25, a wait by game time would need about four times as many frames and the page would not
    // be open yet.
    Frames(7);
    EXPECT_TRUE(Opened().empty());
    Frames(1);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"rescue one"}));
    EXPECT_EQ(GameManager::gameState, GameState::Paused);

    // Closing the first page brings up the second, whose window must sit on the vehicle's move
    // target.
    Manager().CloseTutorialPage();
    const Vector2 marker = OnScreen(*camera, *player->moveTarget);
    EXPECT_NEAR(WindowCentre().x, marker.x, 1e-3f);
    EXPECT_NEAR(WindowCentre().y, marker.y, 1e-3f);
    EXPECT_EQ(script->hostageSaveInfo[1].targetObject.Get(), player->moveTarget.Get());
}

TEST_F(TutorialControllerTest, AnEnemyPageInTheFirstSecondGivesWayToTheRescuePages) {
    RecordEvents();
    game->StartGame();
    // Half of the wait has passed when the enemy is seen. The enemy page then stops game time, but
    // the wait goes on, and four more frames finish it.
    Frames(4);
    GameObject* sentry = Enemy("Sentry", Vector3(4.0f, 0.0f, 6.0f));
    player->OnPLayerDetected.Invoke(sentry);
    EXPECT_EQ(Manager().tutorialText->text, "enemy");
    const Vector2 seen = OnScreen(*camera, sentry->transform());
    EXPECT_NEAR(WindowCentre().x, seen.x, 1e-3f);
    EXPECT_NEAR(WindowCentre().y, seen.y, 1e-3f);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Frames(4);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"enemy", "rescue one"}));
    // Two "enter" events with neither "close" nor "changed" between them show that the rescue
    // pages took over the open page directly, not as its successor in a sequence.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "enter"})) << "replaced, not closed";
    CloseAll();
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    // The state is InGame as soon as the last page closes, while the time scale needs about a
    // second of real time to climb back to 1.
    Frames(8);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TutorialControllerTest, EachMomentOpensItsPageOnce) {
    game->StartGame();
    Frames(8);
    CloseAll();
    GameObject* first = Enemy("First", Vector3(2.0f, 0.0f, 5.0f));
    GameObject* second = Enemy("Second", Vector3(-2.0f, 0.0f, 5.0f));
    player->OnPLayerDetected.Invoke(first);
    CloseAll();
    // The same enemy again, then another one: neither may open a page, as the first sighting has
    // used up that moment. The saved hostage and the start of play are repeated below for the same
    // reason.
    player->OnPLayerDetected.Invoke(first);
    player->OnPLayerDetected.Invoke(second);
    player->OnHostageSaved.Invoke();
    CloseAll();
    player->OnHostageSaved.Invoke();
    game->StartGame();
    Frames(9);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"rescue one", "rescue two", "rescue three",
                                                  "enemy", "hostages"}));
    // The second enemy must not even retarget the page that was already shown.
    EXPECT_EQ(script->enemySightInfo.targetObject.Get(), &first->transform());
}

// Retry or Next within the second: the old copy goes, and the pages open over the new one,
// framing its marker. Here the old copy is destroyed in the very frame the second ends (it is
// still there until that frame is over) and the new one comes some frames later.
TEST_F(TutorialControllerTest, ALevelReplacedWithinTheSecondGetsTheRescuePagesOverTheNewCopy) {
    game->StartGame();
    Frames(7);
    // Destroy takes effect at the end of a frame, so the script still meets this copy in the frame
    // that completes its wait. The script's own object and the tutorial page are not in the list
    // and stay alive.
    for (GameObject* old : {managers, root, marker, &camera->transform().parent()->gameObject()}) {
        world.Destroy(old);
    }
    // The first of these frames ends the second and the next two pass with no level at all. The
    // script has to keep waiting through them, neither opening its pages nor giving up.
    Frames(3);
    EXPECT_TRUE(Opened().empty()) << "no level to speak of yet";

    // The order matters: BuildVehicle renews the player, camera and marker that the tag and the
    // managers below refer to. Managers made earlier would hold the destroyed ones.
    BuildVehicle();
    camera->gameObject().SetTag("MainCamera");
    MakeLevelManagers();
    marker->transform().SetPosition(Vector3(3.0f, 0.0f, 4.0f));
    EXPECT_TRUE(Opened().empty());
    // The second is long over, so the first frame with a complete level is enough and the wait
    // does not start again.
    Frames(1);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"rescue one"}));
    EXPECT_EQ(GameManager::gameState, GameState::Paused);

    Manager().CloseTutorialPage();
    EXPECT_EQ(script->hostageSaveInfo[1].targetObject.Get(), &marker->transform());
    const Vector2 onScreen = OnScreen(*camera, *player->moveTarget);
    EXPECT_NEAR(WindowCentre().x, onScreen.x, 1e-3f);
    EXPECT_NEAR(WindowCentre().y, onScreen.y, 1e-3f);
    CloseAll();
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    // Running without a level must not have logged errors on the way, even though the pages came
    // out right in the end.
    for (const auto& line : trace) {
        EXPECT_NE(line["ev"], "error") << line.dump();
    }
}

TEST(TutorialControllerData, RescuePagesFewerThanTwoAreRefusedWhenTheTemplateLoads) {
    // One list is too short and the other is missing altogether. Both must fail at load with a
    // message that names the field, long before a level would reach for the second page.
    const char* cases[] = {
        R"({"components": [{"type": "TutorialController", "hostageSaveInfo": [{"text": "a"}]}]})",
        R"({"components": [{"type": "TutorialController"}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            (void)Assets::Get().BuildFromText(text, "templates/tutorial/x.json");
            // Reached only when the template loads without throwing, which is the failure this
            // case looks for.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find("hostageSaveInfo"), std::string::npos)
                << error.what();
        }
    }
    const GameObject& shipped =
        Assets::Get().LoadTemplate("templates/tutorial/level01_tutorial.json");
    EXPECT_EQ(shipped.GetComponent<TutorialController>()->hostageSaveInfo.size(), 3u);
}

}  // namespace
}  // namespace sky::test
