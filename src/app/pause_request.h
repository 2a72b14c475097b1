#pragma once
// Esc and P ask the game to pause through its own operation, GameManager.GamePauseState, with
// (pause, no animation, 1 s). Until the game registers that operation the keys do nothing.
namespace sky {
class World;
}

namespace sky::app {

bool CanRequestPause();
void RequestPause(World& world);

}  // namespace sky::app
