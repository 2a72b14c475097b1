/*
 * Cuts a rect and its picture into up to nine matching parts. Each axis is cut on its own into
 * four positions and four uv values, and SliceRect pairs neighbouring cuts of both axes into
 * parts.
 */
#include "platform/ui/nine_slice.h"

#include <algorithm>

namespace sky {
namespace {

struct Cuts {
    float position[4];
    float uv[4];
};

// The cuts along one axis: edges of the rect and of the two borders, in local units and uv.
Cuts CutAxis(float from, float to, float picture, float low, float high, float scale) {
    low = std::clamp(low, 0.0f, picture);
    // The low border takes its share first; the high one gets at most what is left, so the uv cuts
    // cannot cross.
    high = std::clamp(high, 0.0f, picture - low);
    float lowSize = low * scale;
    float highSize = high * scale;
    const float span = std::max(to - from, 0.0f);
    if (lowSize + highSize > span && lowSize + highSize > 0.0f) {
        // Borders of 30 and 10 in a span of 20 shrink by 0.5 to 15 and 5; their uv cuts stay
        // unchanged.
        const float shrink = span / (lowSize + highSize);
        lowSize *= shrink;
        highSize *= shrink;
    }
    Cuts cuts{};
    cuts.position[0] = from;
    cuts.position[1] = from + lowSize;
    // Keeps the cuts in ascending order even when rounding or a reversed rect would cross them.
    cuts.position[2] = std::max(to - highSize, cuts.position[1]);
    cuts.position[3] = std::max(to, cuts.position[2]);
    cuts.uv[0] = 0.0f;
    cuts.uv[1] = picture > 0.0f ? low / picture : 0.0f;
    cuts.uv[2] = picture > 0.0f ? 1.0f - high / picture : 1.0f;
    cuts.uv[3] = 1.0f;
    return cuts;
}

}  // namespace

NineSlice SliceRect(const UiRect& rect, Vector2 pictureSize, Vector4 border, float scale) {
    scale = std::max(scale, 0.0f);
    const Cuts x = CutAxis(rect.min.x, rect.max.x, pictureSize.x, border.x, border.z, scale);
    const Cuts y = CutAxis(rect.min.y, rect.max.y, pictureSize.y, border.y, border.w, scale);
    NineSlice slice;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UiRect part{{x.position[column], y.position[row]},
                              {x.position[column + 1], y.position[row + 1]}};
            // A zero border leaves an empty row or column, which is skipped here.
            if (part.max.x <= part.min.x || part.max.y <= part.min.y) {
                continue;
            }
            slice.parts[static_cast<std::size_t>(slice.count++)] = {
                part, {{x.uv[column], y.uv[row]}, {x.uv[column + 1], y.uv[row + 1]}}};
        }
    }
    return slice;
}

}  // namespace sky
