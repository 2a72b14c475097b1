#pragma once
// The frame policy the game is played at: 60 frames a second, vertical sync off. Steering
// turns pointer pixels times frame time into distance, so the same drag flies the same way only
// at the same rate: the logo scene asks for this at its creation, and every windowed start asks
// for it before its first scene (past the logo with --skip-logo or --scene, too).
namespace sky {

inline constexpr int kGameFrameRate = 60;

// Sets Application's target frame rate and vertical sync count.
void RequestGameFramePolicy();

}  // namespace sky
