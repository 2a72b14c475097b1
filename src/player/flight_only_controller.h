#pragma once
// FlightOnlyController: a vehicle that flies, aims, fights and takes damage but takes nothing
// aboard. A completed aim count does nothing and a gained power has no greeting of its own.
// It serves tests and vehicles until the helicopter's rope and the saucer's beam exist.
#include "player/player_controller.h"

namespace sky {

class FlightOnlyController final : public PlayerController {
public:
    void OnCollectHostage(Transform&) override {}
    void OnCollectChest(Transform&) override {}
    void OnGainSpecialPower(RewardType) override {}
};

}  // namespace sky
