#pragma once
// Esc and P do what the play screen's pause button does (UIManager.ChangeGamePauseState: pause
// or resume at once and show or hide the pause overlay), and only while the button would be
// there: during play or a pause.
namespace sky {
class World;
}

namespace sky::app {

bool CanRequestPause();
void RequestPause(World& world);

}  // namespace sky::app
