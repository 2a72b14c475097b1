#pragma once
// The geometry the layout passes down the UI tree. Canvas space is screen pixels (y up) for a
// screen canvas and the canvas's own plane (its local x and y) for a world canvas.
#include <algorithm>

#include "platform/core/types.h"

namespace sky {

class Canvas;

struct UiRect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    // Edges included, so that a tap on a shared border finds the topmost of both.
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// Where a laid-out rect sits. Its own rect is in local units relative to its pivot (as the
// rect's size and anchored position are given); one local unit spans `scale` of canvas space.
struct UiFrame {
    Vector2 rectMin{0.0f};
    Vector2 rectSize{0.0f};
    Vector2 pivotInCanvas{0.0f};
    Vector2 scale{1.0f};
    float rotation = 0.0f;  // degrees counter-clockwise, the local z rotations summed
    Canvas* canvas = nullptr;

    Vector2 ToCanvas(Vector2 local) const { return pivotInCanvas + scale * local; }
    // The rect's corners in canvas space, sorted (a negative scale mirrors the rect).
    UiRect CanvasRect() const {
        const Vector2 a = ToCanvas(rectMin);
        const Vector2 b = ToCanvas(rectMin + rectSize);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // The pivot as a fraction of the rect (0.5 for an empty rect).
    Vector2 pivotFraction() const {
        return {rectSize.x != 0.0f ? -rectMin.x / rectSize.x : 0.5f,
                rectSize.y != 0.0f ? -rectMin.y / rectSize.y : 0.5f};
    }
};

// Canvas space to screen pixels around one element: exact for a screen canvas (the identity);
// for a world canvas the element's centre is projected and its extent scaled by the pixels per
// canvas unit there, so world-space UI faces the screen.
struct UiScreenMap {
    Vector2 canvasOrigin{0.0f};
    Vector2 screenOrigin{0.0f};
    float pixelsPerUnit = 1.0f;

    Vector2 operator()(Vector2 canvasPoint) const {
        return screenOrigin + (canvasPoint - canvasOrigin) * pixelsPerUnit;
    }
    UiRect operator()(const UiRect& rect) const { return {(*this)(rect.min), (*this)(rect.max)}; }
};

}  // namespace sky
