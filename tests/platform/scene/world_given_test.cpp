// What a world is given: its own clock, fresh at its start, and the copier Instantiate uses.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/scene/tree_copier.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

int copies = 0;

std::unique_ptr<GameObject> CountingCopier(const GameObject& original) {
    ++copies;
    return GameObject::CreateTemplate(original.name() + " copy");
}

TEST(WorldGiven, EachWorldHasAClockOfItsOwn) {
    World outer;
    outer.Step(1.0f / 60.0f);
    outer.Step(1.0f / 60.0f);
    EXPECT_EQ(Time::frameCount(), 2);
    {
        // A world made inside another starts fresh and leaves the other's clock alone.
        World inner;
        EXPECT_EQ(Time::frameCount(), 0);
        inner.Step(1.0f / 60.0f);
        EXPECT_EQ(Time::frameCount(), 1);
    }
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_NEAR(Time::time(), 2.0 / 60.0, 1e-6);
}

TEST(WorldGiven, TheLastClockStaysReadableAfterItsWorld) {
    {
        World world;
        for (int i = 0; i < 3; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    // Whatever reports after the run (a trace's last lines) still sees its last frame.
    EXPECT_EQ(Time::frameCount(), 3);
    World next;
    EXPECT_EQ(Time::frameCount(), 0);
}

TEST(WorldGiven, InstantiateCopiesThroughTheCopierTheWorldWasGiven) {
    copies = 0;
    World world(&CountingCopier);
    const auto original = GameObject::CreateTemplate("Crate");
    GameObject* copy = world.Instantiate(*original);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(copy->name(), "Crate copy");

    // A world made without one cannot copy: a programming error, which stops the program.
    World without(nullptr);
    EXPECT_DEATH(without.Instantiate(*original), "the world has no tree copier");
}

}  // namespace
}  // namespace sky
