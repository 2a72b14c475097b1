#pragma once
// Nine-slice geometry: a picture cut by its borders into corners that keep their size, edges
// that stretch one way and a centre that stretches both, so a small picture frames a rect of
// any size without blurring its edges. Borders are in picture pixels (left, bottom, right,
// top); one picture pixel spans `scale` local units. Where a rect is smaller than its two
// borders together, both borders shrink in proportion so that they meet.
#include <array>

#include "platform/core/types.h"
#include "platform/ui/ui_frame.h"

namespace sky {

struct SlicePart {
    UiRect rect;  // local units
    UiRect uv;    // 0..1 across the picture, v up
};

struct NineSlice {
    // Rows bottom to top, each left to right; parts of no area are left out.
    std::array<SlicePart, 9> parts{};
    int count = 0;
};

// rect: where the picture goes; pictureSize: its pixels; border: left, bottom, right, top.
// Negative borders count as 0, and a border is at most the picture's size.
NineSlice SliceRect(const UiRect& rect, Vector2 pictureSize, Vector4 border, float scale);

}  // namespace sky
