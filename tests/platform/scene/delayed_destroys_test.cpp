/*
 * Checks destroys asked for with a delay: when they happen, in what order, and what becomes of
 * them if their object goes first. Each test object carries a component that writes its name to a
 * shared list on destruction, so the list gives both the fact and the order. Delays count in game
 * time, which the tests stretch, stop or speed up through the time scale while playing frames of
 * fixed real length.
 */
#include "platform/scene/delayed_destroys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/platform_world.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Shared by all tests and emptied in SetUp; the order of the names is the order of destruction.
std::vector<std::string> gDestroyed;

class DestroyWitness : public Component {
public:
    void OnDestroy() override { gDestroyed.push_back(name()); }
};

// Frames are a quarter second of real time.
class DelayedDestroyTest : public ::testing::Test, public test::PlatformWorld {
protected:
    DelayedDestroyTest() : PlatformWorld(0.25f) {}
    void SetUp() override { gDestroyed.clear(); }
    GameObject* Make(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = world.CreateGameObject(name, parent);
        object->AddComponent<DestroyWitness>();
        return object;
    }
    // Goes by id because a pointer to a destroyed object could not be looked at.
    static bool Alive(ObjectId id) { return Object::Resolve(id) != nullptr; }
    std::size_t Pending() { return world.System<DelayedDestroys>().pendingCount(); }
};

TEST_F(DelayedDestroyTest, AnObjectGoesAtTheEndOfTheFrameThatReachesItsTimeOnGameTime) {
    struct Case {
        float timeScale;
        int framesAlive;  // frames it outlives
    };
    // A frame advances game time by 0.25 times the scale. One second thus takes 4, 8 or 2 frames,
    // and the object outlives all but the last of them.
    const Case cases[] = {{1.0f, 3}, {0.5f, 7}, {2.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Time::setTimeScale(c.timeScale);
        const ObjectId id = Make("Shot")->id();
        world.Destroy(static_cast<GameObject*>(Object::Resolve(id)), 1.0f);
        Frames(c.framesAlive);
        EXPECT_TRUE(Alive(id));
        Frames(1);
        EXPECT_FALSE(Alive(id));
    }
}

TEST_F(DelayedDestroyTest, APausedGameKeepsItsPendingDestroysWaiting) {
    GameObject* shot = Make("Shot");
    world.Destroy(shot, 0.25f);
    Time::setTimeScale(0.0f);
    // Two seconds of real time, far beyond the delay, but no game time.
    Frames(8);
    EXPECT_TRUE(Alive(shot->id()));
    Time::setTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(gDestroyed, std::vector<std::string>{"Shot"});
}

TEST_F(DelayedDestroyTest, NoTimeAtAllIsAPlainEndOfFrameDestroy) {
    for (float seconds : {0.0f, -1.0f}) {
        GameObject* shot = Make("Shot");
        const ObjectId id = shot->id();
        world.Destroy(shot, seconds);
        // A zero or negative delay marks the object at once, without going through the pending
        // list.
        EXPECT_TRUE(shot->isDestroyPending());
        Frames(1);
        EXPECT_FALSE(Alive(id));
    }
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(DelayedDestroyTest, DestroysDueInOneFrameGoInOrderOfTheirTimesThenOfTheirRequests) {
    // Asked for out of order on purpose, with c and d sharing a time so that the order of the
    // requests has to decide between them.
    world.Destroy(Make("c"), 0.9f);
    world.Destroy(Make("a"), 0.3f);
    world.Destroy(Make("b"), 0.6f);
    world.Destroy(Make("d"), 0.9f);
    world.Destroy(Make("later"), 1.5f);
    Time::setTimeScale(3.0f);
    // Real time of a third of a second at scale 3. It reaches the first four in a single frame and
    // stops short of the 1.5 of the last.
    Frames(1, 1.0f / 3.0f);  // one second of game time
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(DelayedDestroyTest, AnObjectAlreadyGoneOrGoingIsLeftAlone) {
    GameObject* early = Make("Early");
    world.Destroy(early, 1.0f);
    world.Destroy(early, 0.5f);  // the earlier request wins, the later finds it gone
    world.Destroy(static_cast<GameObject*>(nullptr), 1.0f);
    GameObject* going = Make("Going");
    world.Destroy(going);
    // Not counted as pending below, since the object is already marked for destruction.
    world.Destroy(going, 0.5f);
    GameObject* gone = Make("Gone");
    world.Destroy(gone, 0.5f);
    world.DestroyImmediate(gone);
    EXPECT_EQ(Pending(), 3u) << "two for Early and the stale one of Gone";

    // Gone went at once and Going goes at the end of this frame, while the clock reaches only
    // 0.25.
    Frames(1);
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"Gone", "Going"}));
    Frames(1);
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"Gone", "Going", "Early"}));
    // Passes the one-second mark of Early's first request, which must then find nothing to
    // destroy.
    Frames(4);
    EXPECT_EQ(gDestroyed.size(), 3u);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(DelayedDestroyTest, ALevelDestroyedWholeTakesItsPendingDestroysWithIt) {
    GameObject* level = Make("Level");
    for (int i = 0; i < 4; ++i) {
        world.Destroy(Make("Shot", &level->transform()), 0.5f);
    }
    world.Destroy(level);
    Frames(1);
    // The freed slots go to the next level's objects: they must not inherit the destroys.
    GameObject* next = Make("Next");
    for (int i = 0; i < 4; ++i) {
        Make("Crate", &next->transform());
    }
    // Forgets the first level's own destruction, so anything listed afterwards belongs to the new
    // level.
    gDestroyed.clear();
    // One second, twice the delay of the old requests.
    Frames(4);
    EXPECT_TRUE(gDestroyed.empty());
    EXPECT_EQ(next->childCount(), 4u);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(DelayedDestroyTest, AComponentCanGoLaterButATransformCannot) {
    GameObject* crate = Make("Crate");
    world.Destroy(crate->GetComponent<DestroyWitness>(), 0.5f);
    Frames(2);
    EXPECT_TRUE(Alive(crate->id()));
    EXPECT_EQ(crate->GetComponent<DestroyWitness>(), nullptr);
    EXPECT_THROW(world.Destroy(&crate->transform(), 1.0f), InvalidCastError);
    // NaN compares false with every time and so could never come due; it is refused up front.
    EXPECT_THROW(world.Destroy(crate, std::nanf("")), OutOfRangeError);
}

}  // namespace
}  // namespace sky
