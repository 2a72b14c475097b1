#pragma once
// PlayerControllerUfo: the flying saucer, which draws hostages up into its body.
//   hostage  counted at once; it becomes a child of the body (helicopter) where it stands and
//            glides to the body's origin in 0.8 s (in-cubic), under the beam. On arrival it is
//            announced ("HOSTAGE SAVED", OnHostageSaved, a success haptic), hidden, and the body
//            pulses.
//   chest    the chest opens (its own show grants the power later) and a success haptic.
//   power    the body pulses, whatever the reward.
// The pulse (UfoCollectAnim) grows the body to 1.15 times its scale in 0.12 s and back in
// 0.12 s. A running pulse first jumps to its end (the normal scale), so pulses never compound.
// The beam (optional, level design) shows while at least one hostage is gliding in.
#include "player/player_controller.h"

namespace sky {

class PlayerControllerUfo final : public PlayerController {
public:
    static constexpr float BeamSeconds = 0.8f;
    static constexpr float PulseScale = 1.15f;
    static constexpr float PulseSeconds = 0.12f;

    // Authored: the beam under the saucer, shown while a hostage is drawn up.
    Ref<GameObject> beam;

    void Start() override;

    void OnCollectHostage(Transform& hostage) override;
    void OnCollectChest(Transform& chest) override;
    void OnGainSpecialPower(RewardType rewardType) override;
    void OnRopeCollision(Collision& other) override;

private:
    void UfoCollectAnim();
    void OnHostageArrived(Transform& hostage);
    void ShowBeam();

    int hostagesInBeam_ = 0;
};

}  // namespace sky
