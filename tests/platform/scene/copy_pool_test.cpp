#include "platform/scene/copy_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/world.h"

namespace sky {
namespace {

class CopyPoolTest : public ::testing::Test {
protected:
    // Copies a, b, c, kept in that order and all in use.
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            pool.Keep(*world.CreateGameObject(name));
        }
    }
    std::string Names() const {
        std::string names;
        for (const Ref<GameObject>& copy : pool) {
            names += copy->name();
        }
        return names;
    }
    GameObject& Copy(std::size_t index) const { return *pool[index]; }

    World world;
    CopyPool pool;
};

TEST_F(CopyPoolTest, ARequestTakesTheFirstFreeCopyFromTheFront) {
    EXPECT_EQ(pool.FindFree(), nullptr) << "every copy is in use";
    Copy(2).SetActive(false);
    Copy(1).SetActive(false);
    EXPECT_EQ(pool.FindFree(), &Copy(1));
    EXPECT_EQ(Names(), "abc") << "finding a copy does not move it";
}

TEST_F(CopyPoolTest, RotatingLendsTheCopiesInTurnWhileTheyAreInUse) {
    GameObject* a = &Copy(0);
    EXPECT_EQ(pool.RotateFront(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Names(), "bca");
    EXPECT_EQ(pool.RotateFront()->name(), "b");
    EXPECT_EQ(pool.RotateFront()->name(), "c");
    EXPECT_EQ(pool.RotateFront(), a);
}

TEST_F(CopyPoolTest, DestroyedCopiesAreDroppedWhereARequestOrAReturnMeetsThem) {
    world.DestroyImmediate(&Copy(0));
    EXPECT_EQ(pool.RotateFront()->name(), "b") << "a destroyed front is skipped";
    EXPECT_EQ(Names(), "cb");

    world.DestroyImmediate(&Copy(0));
    EXPECT_EQ(pool.FindFree(), nullptr);
    EXPECT_EQ(Names(), "b");

    pool.Keep(*world.CreateGameObject("d"));
    world.DestroyImmediate(&Copy(0));
    pool.ReturnAll();
    EXPECT_EQ(Names(), "d");
    EXPECT_FALSE(Copy(0).activeSelf());
    EXPECT_EQ(pool.FindFree(), &Copy(0)) << "every copy returned is free again";

    world.DestroyImmediate(&Copy(0));
    EXPECT_EQ(pool.RotateFront(), nullptr);
    EXPECT_TRUE(pool.empty());
}

// The free flags follow the copies' own active flags, whoever changes them, and the order of
// reuse follows the ring after rotations, copies kept later and copies destroyed on the way.
TEST_F(CopyPoolTest, TheOrderOfReuseFollowsTheRingThroughRotationsKeepsAndDestroys) {
    pool.RotateFront();  // b c a
    Copy(2).SetActive(false);
    Copy(0).SetActive(false);
    EXPECT_EQ(pool.FindFree()->name(), "b") << "the front after the rotation comes first";
    Copy(0).SetActive(true);
    EXPECT_EQ(pool.FindFree()->name(), "a");

    pool.Keep(*world.CreateGameObject("d"));  // b c a d
    EXPECT_EQ(Names(), "bcad");
    Copy(2).SetActive(true);
    Copy(3).SetActive(false);
    EXPECT_EQ(pool.FindFree()->name(), "d");

    pool.RotateFront();  // c a d b
    world.DestroyImmediate(&Copy(1));
    EXPECT_EQ(Names(), "cdb") << "a destroyed copy leaves its place at once";
    EXPECT_EQ(pool.FindFree()->name(), "d");
    EXPECT_EQ(pool.RotateFront()->name(), "c");
    EXPECT_EQ(pool.RotateFront()->name(), "d");
}

// More copies than one word of free flags, freed from the back.
TEST(CopyPoolScale, FindsTheFirstFreeCopyAmongHundreds) {
    World world;
    CopyPool pool;
    for (int i = 0; i < 200; ++i) {
        pool.Keep(*world.CreateGameObject("copy"));
    }
    for (std::size_t i : {std::size_t{199}, std::size_t{130}, std::size_t{64}}) {
        pool[i]->SetActive(false);
        EXPECT_EQ(pool.FindFree(), pool[i].Get());
    }
    for (int i = 0; i < 100; ++i) {
        pool.RotateFront();
    }
    EXPECT_EQ(pool.FindFree(), pool[30].Get()) << "slot 130 is now 30th from the front";
}

}  // namespace
}  // namespace sky
