#pragma once
// A world stepped by a fixed frame time of a quarter second (exact in binary, so sums of
// frames land exactly on the durations the tests use).
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_system.h"

namespace sky {

class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void Frames(int count, float frame = kFrame) {
        for (int i = 0; i < count; ++i) {
            world.Step(frame);
        }
    }
    TweenSystem& tweens() { return world.System<TweenSystem>(); }

    World world;
};

}  // namespace sky
