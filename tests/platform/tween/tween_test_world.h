#pragma once
// A world stepped by a fixed frame time of a quarter second (exact in binary, so sums of
// frames land exactly on the durations the tests use).
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/platform_world.h"
#include "platform/tween/tween_system.h"

namespace sky {

class TweenTest : public ::testing::Test, public test::PlatformWorld {
protected:
    static constexpr float kFrame = 0.25f;

    TweenTest() : PlatformWorld(kFrame) {}
    TweenSystem& tweens() { return world.System<TweenSystem>(); }
};

}  // namespace sky
