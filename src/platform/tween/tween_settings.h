#pragma once
// The per-tween choices that are not values: how loops repeat and which clock drives a tween.
#include <cstdint>

namespace sky {

enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run backwards: two loops go there and back
};

enum class UpdateOn : std::uint8_t {
    GameTime,  // the scaled frame time: stands still while the time scale is 0
    RealTime,  // the unscaled frame time: runs on while the game is paused
};

// A loop count that never ends.
inline constexpr int kInfiniteLoops = -1;

}  // namespace sky
