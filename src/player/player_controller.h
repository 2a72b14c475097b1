#pragma once
// PlayerController: the player's vehicle. So far it only holds its flight component, which the
// game flow switches on when play begins or continues.
#include "platform/scene/component.h"
#include "player/player_movement.h"

namespace sky {

class PlayerController : public Behaviour {
public:
    // Authored.
    Ref<PlayerMovement> movement;
    // The vehicle's body: owner of its shots, target of homing enemy shots.
    Ref<Transform> helicopter;

    // Called by GameManager.StartGame and GameManager.ContinueGame: the movement is switched
    // on.
    void StartGame();
    void ContinueGame();
};

}  // namespace sky
