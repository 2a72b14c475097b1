#pragma once
// ShotEmitter: keeps a stream of pooled bullets flying, for a scene that shows (or measures)
// many shots at once without as many shooters. Every 1 / shotsPerSecond seconds of game time
// it takes a bullet from the pool tagged bulletPoolKey at its object and fires it along the
// object's forward axis, turned about its up axis within a fan of spreadAngle degrees. The
// turn of shot n is a fixed golden-ratio share of the fan, so the fan fills evenly without
// drawing on the shared random generator and every run repeats exactly. Several shots leave in
// one frame when the frame is longer than the interval; an exhausted pool skips the shot.
#include <string>

#include "platform/scene/component.h"

namespace sky {

class ShotEmitter final : public Behaviour {
public:
    // Authored.
    std::string bulletPoolKey;
    float shotsPerSecond = 10.0f;
    float spreadAngle = 60.0f;  // full width of the fan, degrees
    float damage = 0.0f;        // of each bullet

    // Run time.
    float shotTimer = 0.0f;  // game time gathered toward the next shot
    int shotCount = 0;       // shots fired, which places the next one in the fan

    void Update() override;

    // The turn (degrees, about the up axis) of shot n in a fan of `spread` degrees.
    static float FanAngle(int n, float spread);

private:
    void FireOne();
};

}  // namespace sky
