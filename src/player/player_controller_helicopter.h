#pragma once
// PlayerControllerHelicopter: the vehicle that lowers a rope. Its end (ropeKeeper, a child of
// the vehicle; a RopeRenderer in the template draws the rope down to it) flies to what the aim
// counter takes:
//   hostage  the rope end reaches the hostage's position in 0.4 s; the hostage is counted at
//            once. On arrival it hangs from the rope end (its child), is announced ("HOSTAGE
//            SAVED", OnHostageSaved, a success haptic), and the rope end heads back under the
//            body. 2.5 s after being taken it shrinks away in 0.4 s; then the rescue effect is
//            copied where it vanished and the hostage is switched off.
//   chest    the chest opens (its own show grants the power later), a success haptic, and the
//            rope end swings to 1 unit above it in 0.2 s, then heads back.
// The rope end serves one target at a time: a new flight first finishes the one under way (its
// hostage is reached and announced at once), so no rescue is ever lost. The way back is a
// 0.5 s move to where the rope end rested when play began; a new flight cuts it short.
// Each rescue's delayed steps act on their own hostage, also when rescues overlap. The rope's
// contact reports, wired to OnRopeCollision, knock loose objects with a body.
#include "player/player_controller.h"

namespace sky {

class PlayerControllerHelicopter final : public PlayerController {
public:
    static constexpr float RopeReachSeconds = 0.4f;
    static constexpr float RopeChestSeconds = 0.2f;
    static constexpr float RopeReturnSeconds = 0.5f;
    static constexpr float HostageShrinkDelay = 2.5f;
    static constexpr float HostageShrinkSeconds = 0.4f;

    void Start() override;

    void OnCollectHostage(Transform& hostage) override;
    void OnCollectChest(Transform& chest) override;
    void OnGainSpecialPower(RewardType) override {}
    void OnRopeCollision(Collision& other) override;

private:
    // Finishes a flight under way, cuts the way back short and starts the new flight.
    void SendRope(const Vector3& position, float seconds, TweenCallback arrived);
    void ReturnRope();
    void OnRopeReachedHostage(Transform& hostage);
    void OnHostageShrunk(Transform& hostage);

    Vector3 ropeRest_{0.0f};  // the rope end's local position when play began
    TweenHandle ropeFlight_;
    TweenHandle ropeReturn_;
};

}  // namespace sky
