#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to how far its value
// has gone. Every curve starts exactly at 0 and ends exactly at 1; back and elastic curves
// overshoot in between, so a tween's value may leave the range between its ends.
#include <cstdint>

namespace sky {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The easing of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for progress t; t is clamped to 0..1.
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace sky
