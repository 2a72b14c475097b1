#pragma once
// The autopilot's route planner: a grid over the ground, ground distance as the cost of a step
// and a much higher cost inside what a sentry can see, so that the cheapest route keeps out of
// sight where it can and crosses a cone only where the target leaves no other way. One pass
// from the start prices every cell, so the same plan ranks all targets and routes to any of
// them. The grid's storage is kept between plans.
#include <vector>

#include "platform/core/types.h"

namespace sky::app {

// What a sentry watches, on the ground plane (x, z).
struct SentryView {
    Vector2 position{0.0f};  // where its sight starts
    Vector2 forward{0.0f, 1.0f};
    float length = 0.0f;     // how far its cone reaches
    float halfAngle = 0.0f;  // degrees, half the cone's opening
    // Once it holds the vehicle it turns to follow it and keeps it within this reach.
    float holdReach = 0.0f;
    bool holdsVehicle = false;
};

class RoutePlanner {
public:
    static constexpr float kCellSize = 0.5f;

    // Prices every cell of the area from start. The area is the box from low to high.
    void Plan(const Vector2& start, const Vector2& low, const Vector2& high,
              const std::vector<SentryView>& sentries);
    // The cost of the cheapest route to a point (ground units, sight counted dearer).
    float CostTo(const Vector2& goal) const;
    // The cheapest route to a point as corner points from the start to the goal itself.
    void RouteTo(const Vector2& goal, std::vector<Vector2>& route) const;
    // How much being at a point costs per unit, 1 where no sentry sees it.
    static float DangerAt(const Vector2& point, const std::vector<SentryView>& sentries);

private:
    int CellOf(const Vector2& point) const;
    Vector2 CentreOf(int cell) const;

    Vector2 origin_{0.0f};
    int columns_ = 0;
    int rows_ = 0;
    int startCell_ = 0;
    Vector2 start_{0.0f};
    std::vector<float> danger_;
    std::vector<float> cost_;
    std::vector<int> from_;
    std::vector<std::pair<float, int>> open_;  // a binary heap of (cost, cell)
};

}  // namespace sky::app
