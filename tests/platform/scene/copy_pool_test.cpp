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

}  // namespace
}  // namespace sky
