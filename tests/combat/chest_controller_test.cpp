// Reward chests: the reward's model shows, the chest opens once, the model rises, turns to the
// camera and flies into the vehicle, and the power arrives 1.9 s after Collect.
#include "combat/chest_controller.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "player/rescue_fixture.h"

namespace sky::test {
namespace {

// Plain pointers to objects owned by the world, valid while the chest lives. The glow is the
// closed chest's own, not one of the three reward glows.
struct Chest {
    ChestController* controller = nullptr;
    GameObject* object = nullptr;
    GameObject* glow = nullptr;
};

class ChestTest : public RescueTest {
protected:
    void SetUp() override {
        RescueTest::SetUp();
        BuildVehicle("PlayerControllerHelicopter");
    }

    // A chest at (2, 0, 5) with all four models (hidden), their idle tween, the three glows
    // (hidden), the closed chest's glow and the opening animation; withModels false leaves the
    // models out.
    Chest MakeChest(RewardType reward, bool withModels = true) {
        Chest chest;
        chest.object = world.CreateGameObject("Chest");
        // Kept inactive until its fields are filled in, so that the controller starts with its
        // reward and models already in place.
        chest.object->SetActive(false);
        chest.object->SetTag("Chest");
        chest.object->transform().SetPosition(Vector3(2.0f, 0.0f, 5.0f));
        chest.object->AddComponent<BoxCollider>();
        auto* animator = chest.object->AddComponent<Animator>();
        animator->controller = "anim/chest.json";
        chest.controller = chest.object->AddComponent<ChestController>();
        chest.controller->rewardType = reward;
        chest.controller->animator = animator;
        GameObject* items = Child(chest.object, "Items");
        auto* idle = items->AddComponent<TweenAnimation>();
        idle->animationType = TweenAnimationType::LocalMove;
        idle->endValue = Vector3(0.0f, 0.3f, 0.0f);
        // Endless, so the idle tween never finishes by itself: if it is found stopped after
        // Collect, Collect stopped it.
        idle->loops = -1;
        idle->loopType = LoopType::Yoyo;
        chest.controller->itemModelsRoot = idle;
        if (withModels) {
            // The models start hidden, so one that is seen active must have been shown by the
            // controller.
            chest.controller->gunModel = &Hidden(items, "GunModel")->transform();
            chest.controller->healthModel = &Hidden(items, "HealthModel")->transform();
            chest.controller->shieldModel = &Hidden(items, "ShieldModel")->transform();
            chest.controller->bombModel = &Hidden(items, "BombModel")->transform();
        }
        chest.controller->gunGlowParticle = Hidden(chest.object, "GunGlow");
        chest.controller->healthGlowParticle = Hidden(chest.object, "HealthGlow");
        chest.controller->shieldGlowParticle = Hidden(chest.object, "ShieldGlow");
        chest.glow = Child(chest.object, "ChestGlow");
        chest.controller->chestGlow = chest.glow;
        chest.object->SetActive(true);
        // One step runs here so that the controller has already chosen its model when the test
        // gets the chest.
        Frames(1, kStep);
        return chest;
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        return world.CreateGameObject(name, &parent->transform());
    }
    GameObject* Hidden(GameObject* parent, const std::string& name) {
        GameObject* child = Child(parent, name);
        child->SetActive(false);
        return child;
    }
    static bool Shown(const Chest& chest, const std::string& path) {
        // Reads the object's own switch, not whether its parents are active. The path must exist,
        // so the model paths cannot be asked of a chest made without models.
        return chest.object->Find(path)->activeSelf();
    }
};

struct RewardCase {
    RewardType reward;
    // A child of Items, while the glow below is a direct child of the chest; the test builds its
    // paths accordingly.
    const char* model;
    const char* glow;
    const char* banner;
};

class ChestRewardTest : public ChestTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ChestRewardTest, TheRewardsModelFliesIntoTheVehicleAndItsPowerComesAt19Seconds) {
    const RewardCase& c = GetParam();
    Chest chest = MakeChest(c.reward);
    for (const char* model : {"GunModel", "HealthModel", "ShieldModel", "BombModel"}) {
        // One side is a std::string, so the texts are compared and not the addresses of the
        // literals.
        EXPECT_EQ(Shown(chest, std::string("Items/") + model), model == std::string(c.model))
            << model;
    }
    // Looked up before Collect, because the model is moved under the vehicle's body at 1.4 s and
    // this path would no longer lead to it.
    Transform& model = chest.object->Find(std::string("Items/") + c.model)->transform();

    const double collected = Time::time();
    chest.controller->Collect();
    // No frame has run since Collect, so the collider, the trigger and the event must all be dealt
    // with inside the call itself.
    EXPECT_FALSE(chest.object->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(chest.object->GetComponent<Animator>()->IsTriggerSet("Collect"));
    ASSERT_EQ(Events("chest_collected").size(), 1u);
    EXPECT_EQ(Events("chest_collected")[0]["reward"], RewardTypeName(c.reward));

    // The two checks, at 0.39 s and 0.41 s, bracket the moment the chest's glow gives way to the
    // reward's: 0.4 s after Collect.
    RunUntil(collected, 0.39);
    EXPECT_TRUE(chest.glow->activeSelf());
    RunUntil(collected, 0.41);
    EXPECT_FALSE(chest.glow->activeSelf());
    for (const char* glow : {"GunGlow", "HealthGlow", "ShieldGlow"}) {
        EXPECT_EQ(Shown(chest, glow), glow == std::string(c.glow)) << glow;
    }

    // The tweens started when the wait ends first move in the next frame: no frame is lost.
    RunUntil(collected, 1.4 - kStep);
    // One step early the model must still be outside the body, which pins the change of parent to
    // the step that reaches 1.4 s.
    EXPECT_NE(model.parent(), body);
    RunUntil(collected, 1.4);
    EXPECT_EQ(model.parent(), body);
    RunUntil(collected, 1.9 - kStep);
    EXPECT_TRUE(Events("power_gained").empty());
    EXPECT_TRUE(model.gameObject().activeSelf());

    RunUntil(collected, 1.9);
    ASSERT_EQ(Events("power_gained").size(), 1u);
    EXPECT_EQ(Events("power_gained")[0]["reward"], RewardTypeName(c.reward));
    // Half a step of tolerance accepts just the step nearest to 1.9 s; one step early or late
    // would be off by a whole kStep.
    EXPECT_NEAR(Events("power_gained")[0]["t"].get<double>() - collected, 1.9, kStep / 2);
    EXPECT_EQ(Events("banner").back()["text"], c.banner);
    EXPECT_FALSE(model.gameObject().activeSelf());
    // Exactly zero relative to the body, its new parent, so the flight ends at the body's origin
    // wherever the vehicle is.
    EXPECT_EQ(model.localPosition(), Vector3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ChestRewardTest,
    ::testing::Values(
        RewardCase{RewardType::Gun, "GunModel", "GunGlow", "SPECIAL POWER: GUN"},
        RewardCase{RewardType::Health, "HealthModel", "HealthGlow", "HEALTH INCREASED"},
        RewardCase{RewardType::Shield, "ShieldModel", "ShieldGlow", "SPECIAL POWER: SHIELD"},
        // There is no bomb glow: a bomb chest shows the gun's.
        RewardCase{RewardType::Bomb, "BombModel", "GunGlow", "SPECIAL POWER: BOMB"}),
    [](const auto& info) { return std::string(RewardTypeName(info.param.reward)); });

// Collects its chest in the next physics step, as the aim volume's report does in play.
class StepCollector final : public Behaviour {
public:
    void FixedUpdate() override {
        // The pointer is cleared before the call, so later physics steps find nothing to collect.
        if (ChestController* once = chest) {
            chest = nullptr;
            once->Collect();
        }
    }
    ChestController* chest = nullptr;
};

TEST_F(ChestTest, AtSixtyFramesASecondThePowerLands19SecondsAfterACollectInAPhysicsStep) {
    constexpr float kFrame = 1.0f / 60.0f;
    Chest chest = MakeChest(RewardType::Shield);
    Frames(7, kFrame);  // into the fixed steps' own rhythm
    world.CreateGameObject("Collector")->AddComponent<StepCollector>()->chest = chest.controller;
    // The limit of 10 s ends the loop if the power never comes; the size checks below then report
    // the failure.
    while (Events("power_gained").empty() && Time::time() < 10.0) {
        Frames(1, kFrame);
    }
    ASSERT_EQ(Events("chest_collected").size(), 1u);
    ASSERT_EQ(Events("power_gained").size(), 1u);
    // 1.9 s is exactly 114 frames of 1/60 s. With a tolerance of 1/120 s, a frame lost between the
    // collect in the physics step and the waits that follow it would show here.
    EXPECT_NEAR(Events("power_gained")[0]["t"].get<double>() -
                    Events("chest_collected")[0]["t"].get<double>(),
                1.9, kFrame / 2);
}

TEST_F(ChestTest, TheModelRisesTwoUnitsFacingTheCameraThenFollowsTheMovingVehicle) {
    Chest chest = MakeChest(RewardType::Shield);
    Transform& model = *chest.controller->shieldModel;
    const Vector3 start = model.position();
    const double collected = Time::time();
    chest.controller->Collect();
    RunUntil(collected, 1.4);
    EXPECT_NEAR(model.position().y - start.y, 2.0f, 0.05f);
    // The camera stands at (0, 20, -10). A dot product above 0.99 allows the model to be about 8
    // degrees off.
    const Vector3 toCamera = glm::normalize(Vector3(0.0f, 20.0f, -10.0f) - model.position());
    EXPECT_GT(glm::dot(model.forward(), toCamera), 0.99f);

    // The vehicle flies on during the model's last 0.5 s; the model still ends in it.
    for (int i = 0; i < 34; ++i) {
        // The vehicle moves before each step, so a flight aimed at where it stood at 1.4 s would
        // end well away from the body.
        rig->Find("Vehicle")->transform().Translate(Vector3(0.2f, 0.0f, 0.0f), true);
        Frames(1, kStep);
    }
    EXPECT_FALSE(model.gameObject().activeSelf());
    EXPECT_LT(Distance(model.position(), body->position()), 1e-4f);
}

TEST_F(ChestTest, TheIdleTweenStopsAndASecondCollectDoesNothing) {
    Chest chest = MakeChest(RewardType::Gun);
    Frames(8, kStep);
    EXPECT_TRUE(chest.controller->itemModelsRoot->IsPlaying());
    chest.controller->Collect();
    chest.controller->Collect();
    EXPECT_FALSE(chest.controller->itemModelsRoot->IsPlaying());
    // Runs on well past the first power, so that a second one from the repeated call would have
    // time to appear.
    Frames(200, kStep);
    EXPECT_EQ(Events("chest_collected").size(), 1u);
    EXPECT_EQ(Events("power_gained").size(), 1u);
}

TEST_F(ChestTest, AChestWithoutItsModelStillGrantsThePowerAt19Seconds) {
    Chest chest = MakeChest(RewardType::Health, false);
    const double collected = Time::time();
    chest.controller->Collect();
    // The same two moments as for a chest with models: the power's timing must not hang on a tween
    // that has no model to move.
    RunUntil(collected, 1.9 - kStep);
    EXPECT_TRUE(Events("power_gained").empty());
    RunUntil(collected, 1.9);
    EXPECT_EQ(Events("power_gained").size(), 1u);
    EXPECT_TRUE(Events("error").empty());
}

TEST_F(ChestTest, AGainAnimationWithoutACallbackFliesAndSimplyEnds) {
    GameObject* coin = world.CreateGameObject("Coin");
    // Starts inactive, so the check after the call proves that MakeGainAnimation itself switches
    // the object on.
    coin->SetActive(false);
    ChestController::MakeGainAnimation(coin->transform(), nullptr);
    EXPECT_TRUE(coin->activeSelf());
    Frames(128, kStep);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform().parent(), body);
    // The power belongs to the chest, not to the animation: flying an object into the vehicle
    // grants nothing by itself.
    EXPECT_TRUE(Events("power_gained").empty());
    EXPECT_TRUE(Events("error").empty());
}

TEST_F(ChestTest, ARewardOutsideTheFourIsAnOutOfRangeErrorNamingRewardType) {
    // Building the chest is enough to raise the error, with no Collect needed, and it must be
    // raised once and not again in each frame.
    MakeChest(static_cast<RewardType>(7));
    const auto errors = Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("rewardType"), std::string::npos);
}

// The shipped chest, its reward set by a level's override.
TEST_F(ChestTest, TheShippedChestTakesItsRewardFromTheLevelAndShowsThatModelOnly) {
    // The level names the chest's template and overrides one field of one component, so the
    // models, glows and lid come from the template.
    const auto level = Assets::Get().BuildFromText(R"({"name": "Level", "children": [
        {"template": "templates/rescue/chest.json", "transform": {"position": [2, 0, 5]},
         "components": {"ChestController": {"rewardType": "Bomb"}}}]})",
                                                   "levels/chest_level.json");
    GameObject* copy = world.Instantiate(*level);
    Frames(1, kStep);
    GameObject& chest = *copy->Find("Chest");
    EXPECT_TRUE(chest.CompareTag("Chest"));
    EXPECT_TRUE(chest.Find("Items/BombModel")->activeSelf());
    for (const char* other : {"Items/GunModel", "Items/HealthModel", "Items/ShieldModel"}) {
        EXPECT_FALSE(chest.Find(other)->activeSelf()) << other;
    }
    EXPECT_TRUE(chest.Find("ChestGlow")->activeSelf());

    const double collected = Time::time();
    // Collected through the vehicle and not by calling the controller, so the link between the two
    // is covered as well.
    vehicle->OnCollectChest(chest.transform());
    RunUntil(collected, 0.5);
    EXPECT_FALSE(chest.Find("ChestGlow")->activeSelf());
    EXPECT_TRUE(chest.Find("GunGlow")->activeSelf());
    // The lid has swung open.
    EXPECT_LT(chest.Find("Lid")->transform().up().y, 0.0f);
    RunUntil(collected, 1.9);
    ASSERT_EQ(Events("power_gained").size(), 1u);
    EXPECT_EQ(Events("power_gained")[0]["reward"], "Bomb");
    EXPECT_TRUE(Events("error").empty());
}

}  // namespace
}  // namespace sky::test
