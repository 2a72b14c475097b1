// The hostage tally: the count and its icons, the win at the last hostage, and the sad
// effects that waiting hostages play every 2 or 3 s.
#include "flow/hostages_manager.h"

#include <set>

#include <gtest/gtest.h>

#include "player/rescue_fixture.h"
#include "services/random_particle_player.h"

namespace sky::test {
namespace {

class HostagesManagerTest : public RescueTest {
protected:
    UIManager& Ui() { return *UIManager::Instance; }
    // Marked means that the icon now shows the same sprite the UI holds as collectedHostage. The
    // index is used as it comes, so it has to be below the number of hostageImages.
    bool Marked(std::size_t icon) {
        return Ui().hostageImages[icon]->sprite == Ui().collectedHostage;
    }
    // A hostage whose "Sad" group holds one looping effect, so that a play stays visible.
    ParticleSystem* SadHostage(const std::string& name) {
        // The effect is a child of the hostage and the player's only entry, so whenever this
        // hostage is picked, this effect is the one that plays. The returned pointer is borrowed
        // and holds only as long as the hostage stays in the world.
        Transform& hostage = Hostage(name, Vector3(0.0f));
        auto* effect = world.CreateGameObject("Puff", &hostage)->AddComponent<ParticleSystem>();
        effect->playOnAwake = false;
        effect->looping = true;
        effect->Stop(true);  // it woke playing, before playOnAwake was cleared
        auto* player = hostage.gameObject().AddComponent<RandomParticlePlayer>();
        player->randomParticles.push_back({"Sad", {effect}});
        return effect;
    }
};

TEST_F(HostagesManagerTest, ThreeHostagesMarkIcons210AndTheThirdWinsAtOnce) {
    Hostage("A", Vector3(1.0f, 0.0f, 0.0f));
    Hostage("B", Vector3(2.0f, 0.0f, 0.0f));
    Hostage("C", Vector3(3.0f, 0.0f, 0.0f));
    HostagesManager* manager = CountHostages();
    EXPECT_EQ(HostagesManager::HostageCount, 3);
    EXPECT_EQ(manager->randomHostageParticles.size(), 3u);
    // With a count of 3, icons 0 to 2 are shown and the rest stay hidden, so the row is as long as
    // the tally.
    for (std::size_t i = 0; i < Ui().hostageImages.size(); ++i) {
        EXPECT_EQ(Ui().hostageImages[i]->gameObject().activeSelf(), i < 3) << i;
    }

    // Icons are marked from the highest shown index down: the count falls from 3 to 2 and marks
    // icon 2, then to 1 and marks icon 1, then to 0 and marks icon 0. The count left after a
    // pickup is therefore the index of the icon it marks.
    HostagesManager::CollectHostage();
    EXPECT_TRUE(Marked(2));
    EXPECT_FALSE(Marked(1));
    HostagesManager::CollectHostage();
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Events("game_end").empty());
    HostagesManager::CollectHostage();
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(GameManager::gameState, GameState::Finish);
    // The size is asserted, not merely expected, because the next line indexes the first event. It
    // also shows that the win is reported once.
    ASSERT_EQ(Events("game_end").size(), 1u);
    EXPECT_EQ(Events("game_end")[0]["win"], true);
    EXPECT_TRUE(Ui().winUI->activeSelf());

    // Each event carries the count after its pickup, so the list runs 2, 1, 0 and not 3, 2, 1.
    std::vector<int> remaining;
    for (const auto& line : Events("hostage_collected")) {
        remaining.push_back(line["remaining"]);
    }
    EXPECT_EQ(remaining, (std::vector<int>{2, 1, 0}));
}

TEST_F(HostagesManagerTest, AHostageTakenAfterALossKeepsTheFailScreen) {
    Hostage("A", Vector3(1.0f, 0.0f, 0.0f));
    CountHostages();
    // The loss comes first, so the count reaching 0 afterwards meets a game that has already
    // ended. The tally and the icon still change, but no second game_end may follow and the
    // screens stay as the loss left them.
    GameManager::EndGame(false);
    HostagesManager::CollectHostage();
    EXPECT_EQ(HostagesManager::HostageCount, 0);
    EXPECT_TRUE(Marked(0));
    EXPECT_TRUE(Ui().failUI->activeSelf());
    EXPECT_FALSE(Ui().winUI->activeSelf());
    ASSERT_EQ(Events("game_end").size(), 1u);
    EXPECT_EQ(Events("game_end")[0]["win"], false);
}

TEST_F(HostagesManagerTest, EachHostageTakenEarnsItsRewardWithCoinsFromTheVehicleBeforeTheWin) {
    BuildVehicle("PlayerControllerHelicopter");
    auto* game = world.CreateGameObject("Managers")->AddComponent<GameManager>();
    std::vector<std::pair<Vector3, int>> flights;
    // The listener records where each reward's coins start and how much they are worth. It fills a
    // local by reference, which works because both pickups happen inside this test.
    game->OnMoneyEarned.AddListener(Callback<Vector3, int>(
        [&](Vector3 where, int amount) { flights.emplace_back(where, amount); }));
    Hostage("A", Vector3(1.0f, 0.0f, 0.0f));
    Hostage("B", Vector3(2.0f, 0.0f, 0.0f));
    // The reward is set before the first pickup, so both hostages pay 20 and the level's money
    // ends at 20 + 20 = 40.
    CountHostages()->hostageMoney = 20;
    HostagesManager::CollectHostage();
    HostagesManager::CollectHostage();

    // No frame runs between the pickups and this read, so the vehicle's position here is the one
    // both coin flights should have started from, not the hostages' places at x = 1 and x = 2.
    const Vector3 from = body->position();
    EXPECT_EQ(flights, (std::vector<std::pair<Vector3, int>>{{from, 20}, {from, 20}}));
    std::vector<std::string> order;
    for (const auto& line : trace) {
        // Other kinds of trace line are left out, so events added between these do not break the
        // comparison. Only the order of money and game_end matters.
        if (line["ev"] == "money" || line["ev"] == "game_end") {
            order.push_back(line["ev"]);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"money", "money", "game_end"}))
        << "the last hostage's reward counts toward the win";
    EXPECT_EQ(PlayerStats::LevelCollectedMoney, 40);
}

TEST_F(HostagesManagerTest, TheSadTimerDrawsAWhole2Or3SecondsAndThePickedHostagePuffs) {
    ParticleSystem* first = SadHostage("A");
    ParticleSystem* second = SadHostage("B");
    auto* manager = world.CreateGameObject("Hostages")->AddComponent<HostagesManager>();
    Frames(1, kStep);
    // The first effect plays on the first frame.
    EXPECT_TRUE(first->isPlaying() || second->isPlaying());

    // Each draw sets a whole 2 or 3 s, and the next comes exactly that much later, in the frame
    // its time is up: also at 60 frames a second, whose float frame times never sum to 2 or 3.
    std::set<float> draws{manager->delay};
    double drawnAt = Time::time();
    float drawn = manager->delay;
    for (const float frameTime : {kStep, 1.0f / 60.0f}) {
        SCOPED_TRACE(frameTime);
        // The draw still running when the frame time changes has been counted down partly in each,
        // so its length is not checked. The first pass starts at kStep and has no such interval.
        bool straddles = frameTime != kStep;  // the interval begun at the other frame time
        // At 60 frames a second, 64 * 60 frames are 64 s. With 2 or 3 s between draws that gives
        // more than 20 of them, enough for both values to turn up.
        for (int frame = 0; frame < 64 * 60; ++frame) {
            const float before = manager->delay;
            Frames(1, frameTime);
            // The delay counts down from frame to frame, so a rise is the sign of a new draw. Its
            // value right after that frame is still the whole number drawn.
            if (manager->delay <= before) {
                continue;
            }
            const double interval = Time::time() - drawnAt;
            if (!straddles) {
                EXPECT_GE(interval, drawn - 1e-6);
                // Half a frame is the most an interval may run over. At 60 frames a second a 2 s
                // draw has to end before about 2.008 s, while ending one frame late would give
                // about 2.017 s.
                EXPECT_LT(interval, drawn + frameTime / 2);
            }
            straddles = false;
            drawnAt = Time::time();
            drawn = manager->delay;
            draws.insert(drawn);
        }
    }
    // Comparing whole sets asks for both values to have occurred and for no other. Exact
    // comparison is fine, as 2 and 3 have exact float forms.
    EXPECT_EQ(draws, (std::set<float>{2.0f, 3.0f}));

    // Paused, no time passes for the timer.
    Time::setTimeScale(0.0f);
    const float paused = manager->delay;
    Frames(64 * 4, kStep);
    EXPECT_EQ(manager->delay, paused);
    Time::setTimeScale(1.0f);
}

TEST_F(HostagesManagerTest, ALevelWithoutHostagesCountsNoneAndItsTimerPlaysNothing) {
    HostagesManager* manager = CountHostages();
    EXPECT_EQ(HostagesManager::HostageCount, 0);
    EXPECT_TRUE(manager->randomHostageParticles.empty());
    for (const Ref<Image>& icon : Ui().hostageImages) {
        EXPECT_FALSE(icon->gameObject().activeSelf());
    }
    Frames(64 * 10, kStep);
    EXPECT_TRUE(Events("error").empty());
    // A count that starts at zero is not a win: only a pickup that brings it to zero ends the
    // game.
    EXPECT_TRUE(Events("game_end").empty());
}

TEST_F(HostagesManagerTest, TheShippedHostageIsCountedAndPuffsItsSadEffectWhenPicked) {
    GameObject* hostage =
        world.Instantiate(Assets::Get().LoadTemplate("templates/rescue/hostage.json"));
    CountHostages();
    EXPECT_EQ(HostagesManager::HostageCount, 1);
    // With one hostage in the level the random pick has a single outcome, so the test needs no
    // seed.
    auto* puff = hostage->Find("SadPuff")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_TRUE(Events("error").empty());
}

// One player with groups Happy {A}, Sad {B}, Sad {C}, Empty {}, Gone {an effect destroyed}.
class RandomParticlePlayerTest : public RescueTest {
protected:
    void SetUp() override {
        RescueTest::SetUp();
        GameObject* hostage = world.CreateGameObject("Hostage");
        a = Effect(hostage, "A");
        b = Effect(hostage, "B");
        c = Effect(hostage, "C");
        ParticleSystem* gone = Effect(hostage, "Gone");
        player = hostage->AddComponent<RandomParticlePlayer>();
        player->randomParticles = {
            {"Happy", {a}}, {"Sad", {b}}, {"Sad", {c}}, {"Empty", {}}, {"Gone", {gone}}};
        // The effect is destroyed only after the list has been filled, so the group keeps an entry
        // whose object no longer exists, which differs from a group with no entries.
        world.DestroyImmediate(&gone->gameObject());
    }
    ParticleSystem* Effect(GameObject* parent, const std::string& name) {
        auto* effect =
            world.CreateGameObject(name, &parent->transform())->AddComponent<ParticleSystem>();
        effect->playOnAwake = false;
        effect->looping = true;
        effect->Stop(true);  // it woke playing, before playOnAwake was cleared
        return effect;
    }
    ParticleSystem* a = nullptr;
    ParticleSystem* b = nullptr;
    ParticleSystem* c = nullptr;
    RandomParticlePlayer* player = nullptr;
};

TEST_F(RandomParticlePlayerTest, OnlyTheFirstGroupOfTheNameIsEverUsed) {
    // One play could pick the first group by luck. If both "Sad" groups were drawn from evenly, 20
    // plays would miss the second only about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        player->PlayRandomWithIndex("Sad");
        EXPECT_TRUE(b->isPlaying());
        EXPECT_FALSE(c->isPlaying());
        EXPECT_FALSE(a->isPlaying());
        // Stopping the effect makes the next round's isPlaying show a new play and not the one
        // before.
        b->Stop(true);
    }
}

TEST_F(RandomParticlePlayerTest, AMissingGroupAnEmptyOneOrAGoneEffectPlaysNothing) {
    // The keys cover a name that differs only in case, a name no group has, a group without
    // effects and a group whose effect was destroyed. None may play another group's effect
    // instead.
    for (const char* key : {"sad", "Angry", "Empty", "Gone"}) {
        player->PlayRandomWithIndex(key);
    }
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(c->isPlaying());
}

}  // namespace
}  // namespace sky::test
