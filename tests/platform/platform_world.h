#pragma once
// A world for the engine layer's tests, stepped by whole frames of a fixed frame time. Fixtures
// derive from it beside ::testing::Test and pass their frame time; a frame time exact in binary
// (a quarter, an eighth of a second) lets sums of frames land exactly on the durations tested.
#include "platform/scene/world.h"

namespace sky::test {

class PlatformWorld {
public:
    explicit PlatformWorld(float frame = 1.0f / 60.0f) : frameTime(frame) {}

    // Steps count frames of frameTime each.
    void Frames(int count) { Frames(count, frameTime); }
    // Steps count frames of the given time each.
    void Frames(int count, float frame) {
        for (int i = 0; i < count; ++i) {
            world.Step(frame);
        }
    }

    World world;
    float frameTime;
};

}  // namespace sky::test
