/*
 * Tests pools of reusable objects that are reached by tag through static functions. A pooler
 * builds its pools from its definitions in its first frame, and an object counts as free while it
 * is inactive, so switching it off is what gives it back. The tests cover what an exhausted pool
 * does, placement, delayed returns, level loads, destroyed copies and bad definitions.
 */
#include "services/object_pooler.h"

#include <gtest/gtest.h>

#include "../flow/flow_fixture.h"
#include "platform/core/errors.h"

namespace sky::test {
namespace {

class ObjectPoolerTest : public FlowTest {
protected:
    // Builds the pools of a pooler with the given definitions (each of the bullet template).
    ObjectPooler* Build(std::vector<ObjectPoolItem> items) {
        auto* pooler = world.CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        // The tests leave the template blank in their definitions, and it is filled in here.
        for (ObjectPoolItem& item : items) {
            item.objectToPool = bullet;
        }
        pooler->poolObjects = std::move(items);
        // The pools exist only after a frame has run, so the definitions must be in place before
        // it.
        Frames(1);
        return pooler;
    }
    static GameObject* Take(const std::string& tag, bool setActive = true) {
        return ObjectPooler::GetPoolObject(tag, setActive, Vector3(0.0f), Vector3(0.0f));
    }
    static std::size_t PoolSize(const std::string& tag) {
        return ObjectPooler::poolList.at(tag).size();
    }

    TemplateRef bullet = PlainTemplate("Bullet");
};

TEST_F(ObjectPoolerTest, AnExhaustedPoolHandsOutWhatItsExpandTypeSays) {
    Build({{"none", {}, 3, ExpandType::None},
           {"last", {}, 3, ExpandType::UseLast},
           {"grow", {}, 2, ExpandType::Expand},
           {"odd", {}, 1, static_cast<ExpandType>(9)}});

    GameObject* a = Take("none");
    GameObject* b = Take("none");
    Take("none");
    EXPECT_EQ(Take("none"), nullptr);
    // Turning the copy off by hand is enough to free it, without a call to the pooler.
    b->SetActive(false);
    EXPECT_EQ(Take("none"), b);
    EXPECT_TRUE(a->activeSelf());

    // Braces evaluate their elements from left to right, so the list holds the copies in the order
    // they were handed out.
    std::vector<GameObject*> last{Take("last"), Take("last"), Take("last")};
    // All three are in use, so requests go round again from the oldest: first, second, third, then
    // the first once more.
    for (GameObject* expected : {last[0], last[1], last[2], last[0]}) {
        EXPECT_EQ(Take("last"), expected);
        EXPECT_TRUE(expected->activeSelf());
    }

    Take("grow");
    Take("grow");
    GameObject* extra = Take("grow");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name(), "grow");
    EXPECT_EQ(PoolSize("grow"), 2u) << "an expanded copy is not kept";
    extra->SetActive(false);
    // The extra copy is inactive, but the pool never kept it, so it cannot be found again and
    // another one is made.
    EXPECT_NE(Take("grow"), extra);

    Take("odd");
    EXPECT_EQ(Take("odd"), nullptr) << "an unknown expand type behaves like None";
}

TEST_F(ObjectPoolerTest, RequestsPlaceTheirObjectAndKeysNameTheirPoolInDigits) {
    Build({{"7", {}, 2, ExpandType::None}});
    // The number 7 becomes the tag "7", so a pool meant for these keys must be named by its
    // digits.
    GameObject* placed = ObjectPooler::GetPoolObject(static_cast<ObjectPoolEnum>(7), false,
                                                     Vector3(1, 2, 3), Vector3(0, 90, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(placed->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(Take("7"), placed) << "a request that leaves it inactive leaves it free";

    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform().SetPosition(Vector3(5, 0, 0));
    GameObject* attached =
        ObjectPooler::GetPoolObject(static_cast<ObjectPoolEnum>(7), true, &parent->transform());
    ASSERT_NE(attached, nullptr);
    // The first copy is still out, so this is the second one of the pool.
    EXPECT_EQ(attached->parent(), parent);
    // The parent stands at x = 5, yet the copy reports the origin: attaching does not carry it to
    // its parent's place.
    EXPECT_EQ(attached->transform().position(), Vector3(0.0f));
    EXPECT_EQ(attached->transform().rotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(ObjectPoolerTest, DelayedReturnsFireOnGameTimeWhoeverHoldsTheObject) {
    Build({{"fx", {}, 2, ExpandType::None}});
    GameObject* effect = Take("fx");
    ObjectPooler::AddPoolWithDelay(effect, 2.0f);
    // Eight frames are 1 s, halfway through the delay.
    Frames(8);
    ObjectPooler::AddPool(effect);
    EXPECT_EQ(Take("fx"), effect) << "handed out again after 1 s";
    // Nine more make 17 frames, or 2.125 s, just past the delay. Returning the object early did
    // not cancel the timer, so a holder that does so has to stop the pending return as well.
    Frames(9);
    EXPECT_FALSE(effect->activeSelf()) << "the first holder's return still fires at 2 s";

    GameObject* kept = Take("fx");
    const RoutineHandle stopped = ObjectPooler::AddPoolWithDelay(kept, 0.5f);
    ObjectPooler::StopAddPool(stopped);
    // An empty handle is accepted and stops nothing.
    ObjectPooler::StopAddPool({});
    // One second is twice the stopped delay, so a return that was still pending would have shown.
    Frames(8);
    EXPECT_TRUE(kept->activeSelf());
}

TEST_F(ObjectPoolerTest, ALevelLoadReturnsEveryKeptCopyAndPendingReturnsStillFire) {
    Build({{"shot", {}, 2, ExpandType::Expand}});
    GameObject* inFlight = Take("shot");
    GameObject* pending = Take("shot");
    GameObject* expanded = Take("shot");
    ObjectPooler::AddPoolWithDelay(pending, 2.0f);
    // The event is raised directly, without loading a level.
    LevelLoader::OnLevelLoaded.Invoke(LevelLoadType::Restart);
    EXPECT_FALSE(inFlight->activeSelf());
    EXPECT_FALSE(pending->activeSelf());
    EXPECT_TRUE(expanded->activeSelf()) << "copies the pool does not keep are not touched";
    // Switched on again so that the pending return has something to switch off; otherwise the last
    // check would pass even if it never fired.
    pending->SetActive(true);
    Frames(17);
    EXPECT_FALSE(pending->activeSelf());
}

TEST_F(ObjectPoolerTest, DestroyedCopiesAreDroppedInsteadOfFailingTheScan) {
    Build({{"3", {}, 3, ExpandType::UseLast}});
    // Copies attached to a level object go with the level.
    GameObject* level = world.CreateGameObject("Level");
    for (int i = 0; i < 2; ++i) {
        ObjectPooler::GetPoolObject(static_cast<ObjectPoolEnum>(3), true, &level->transform());
    }
    world.Destroy(level);
    // Lets the destruction take effect, along with the two copies attached to the level.
    Frames(1);
    EXPECT_NO_THROW(LevelLoader::OnLevelLoaded.Invoke(LevelLoadType::NextLevel));
    GameObject* survivor = Take("3");
    ASSERT_NE(survivor, nullptr);
    // The two destroyed copies have left the list, which leaves one of the three.
    EXPECT_EQ(PoolSize("3"), 1u);
    EXPECT_EQ(Take("3"), survivor) << "UseLast goes on with the copy that is left";
}

TEST_F(ObjectPoolerTest, BadDefinitionsAndUnknownTagsFail) {
    EXPECT_THROW(Take("nothing"), MissingKeyError);

    // The second "a" ends the build: the first pool stays, "b" is never reached, and the error
    // does not come out of the frame.
    ObjectPooler* pooler = Build({{"a", {}, 1, ExpandType::None},
                                  {"a", {}, 1, ExpandType::None},
                                  {"b", {}, 1, ExpandType::None}});
    EXPECT_EQ(PoolSize("a"), 1u);
    EXPECT_FALSE(ObjectPooler::poolList.contains("b"));
    EXPECT_EQ(pooler->poolObjects.size(), 3u);
    EXPECT_TRUE(LevelLoader::OnLevelLoaded.empty()) << "a failed build does not listen";

    // With no copies at all there is none to reuse, so UseLast fails with an index error where
    // None would return null.
    Build({{"empty", {}, 0, ExpandType::UseLast}});
    EXPECT_THROW(Take("empty"), IndexOutOfRangeError);
}

}  // namespace
}  // namespace sky::test
