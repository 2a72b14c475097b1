#pragma once
// What the window asks of the game's pause. Both do what the play screen's pause button does
// (UIManager::ChangeGamePauseState: pause or resume at once and show or hide the pause
// overlay), and nothing in a scene without the level's UI.
namespace sky::app {

// Esc and P: only while the button would be there, during play or a pause.
void RequestPause();
// The window lost the focus or was minimised: only during play, so that a player who switches
// away comes back to a paused level, and never to a resumed one.
void PauseOnFocusLoss();

}  // namespace sky::app
