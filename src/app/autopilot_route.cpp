/*
 * Finds low-danger routes over a grid laid on the play area. Plan runs Dijkstra's search once from
 * the start and leaves each cell's cheapest cost and the cell it was reached from. CostTo and
 * RouteTo then only read those tables, so many goals can be compared after one search. Both answer
 * for the latest Plan, and a new one replaces its results.
 */
#include "app/autopilot_route.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace sky::app {
namespace {

// A step inside a cone costs this many times a step in the open: a detour of up to that many
// units is taken to keep out of sight.
constexpr float kSightCost = 25.0f;
// Near a sentry that already holds the vehicle, until it is out of its reach.
constexpr float kHeldCost = 8.0f;
// The vehicle cuts corners and lags behind its route; cones are kept at this distance.
constexpr float kConeMargin = 1.5f;
constexpr float kConeAngleMargin = 12.0f;  // degrees
constexpr float kUnreachable = std::numeric_limits<float>::infinity();

bool InCone(const Vector2& point, const SentryView& sentry) {
    const Vector2 offset = point - sentry.position;
    const float distance = glm::length(offset);
    if (distance > sentry.length + kConeMargin) {
        return false;
    }
    // Close to the sentry any direction counts as seen; this also keeps a zero distance out of the
    // division below.
    if (distance < kConeMargin) {
        return true;
    }
    const float cosine = glm::dot(offset / distance, sentry.forward);
    // Capped because the cosine rises again past 180 degrees: a half angle of 175 plus 12 would
    // give 187 and wrongly leave out points straight behind.
    const float limit = glm::radians(std::min(sentry.halfAngle + kConeAngleMargin, 180.0f));
    return cosine >= std::cos(limit);
}

}  // namespace

// Takes the worst danger at the point, not the sum, so two overlapping cones cost the same as one.
// Open ground costs 1, which makes a route's cost there equal to its length.
float RoutePlanner::DangerAt(const Vector2& point, const std::vector<SentryView>& sentries) {
    float danger = 1.0f;
    for (const SentryView& sentry : sentries) {
        if (InCone(point, sentry)) {
            danger = std::max(danger, kSightCost);
        } else if (sentry.holdsVehicle &&
                   glm::length(point - sentry.position) < sentry.holdReach + kConeMargin) {
            danger = std::max(danger, kHeldCost);
        }
    }
    return danger;
}

// Points outside the planned area map to the nearest edge cell, so the index stays within the
// tables.
int RoutePlanner::CellOf(const Vector2& point) const {
    const int column =
        std::clamp(static_cast<int>((point.x - origin_.x) / kCellSize), 0, columns_ - 1);
    const int row = std::clamp(static_cast<int>((point.y - origin_.y) / kCellSize), 0, rows_ - 1);
    return row * columns_ + column;
}

Vector2 RoutePlanner::CentreOf(int cell) const {
    return origin_ + Vector2((static_cast<float>(cell % columns_) + 0.5f) * kCellSize,
                             (static_cast<float>(cell / columns_) + 0.5f) * kCellSize);
}

void RoutePlanner::Plan(const Vector2& start, const Vector2& low, const Vector2& high,
                        const std::vector<SentryView>& sentries) {
    origin_ = low;
    // At least one column and one row, even for an empty area; the clamp in CellOf needs an upper
    // bound that is not negative.
    columns_ = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / kCellSize)));
    rows_ = std::max(1, static_cast<int>(std::ceil((high.y - low.y) / kCellSize)));
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    danger_.resize(cells);
    cost_.assign(cells, kUnreachable);
    from_.assign(cells, -1);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        danger_[cell] = DangerAt(CentreOf(static_cast<int>(cell)), sentries);
    }
    start_ = start;
    startCell_ = CellOf(start);
    cost_[static_cast<std::size_t>(startCell_)] = 0.0f;
    open_.clear();
    open_.emplace_back(0.0f, startCell_);
    // Turns the standard heap, which puts the largest on top, into one that yields the cheapest
    // cell first.
    const auto later = std::greater<>();
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const auto [cost, cell] = open_.back();
        open_.pop_back();
        // A cell is pushed again whenever a cheaper way is found, and its older entries stay in
        // the heap; they are skipped here.
        if (cost > cost_[static_cast<std::size_t>(cell)]) {
            continue;
        }
        const int column = cell % columns_;
        const int row = cell / columns_;
        for (const auto& step : kSteps) {
            const int nextColumn = column + step[0];
            const int nextRow = row + step[1];
            if (nextColumn < 0 || nextRow < 0 || nextColumn >= columns_ || nextRow >= rows_) {
                continue;
            }
            const int next = nextRow * columns_ + nextColumn;
            const float length =
                (step[0] != 0 && step[1] != 0) ? kCellSize * 1.41421356f : kCellSize;
            // Each half of the step is charged at its own cell's danger: going straight from open
            // ground (1) into a cone (25) costs 13 times the cell size.
            const float through = cost + length * 0.5f *
                                             (danger_[static_cast<std::size_t>(cell)] +
                                              danger_[static_cast<std::size_t>(next)]);
            if (through < cost_[static_cast<std::size_t>(next)]) {
                cost_[static_cast<std::size_t>(next)] = through;
                from_[static_cast<std::size_t>(next)] = cell;
                open_.emplace_back(through, next);
                std::push_heap(open_.begin(), open_.end(), later);
            }
        }
    }
}

float RoutePlanner::CostTo(const Vector2& goal) const {
    if (cost_.empty()) {
        return kUnreachable;
    }
    return cost_[static_cast<std::size_t>(CellOf(goal))];
}

void RoutePlanner::RouteTo(const Vector2& goal, std::vector<Vector2>& route) const {
    route.clear();
    route.push_back(goal);
    if (cost_.empty()) {
        return;
    }
    // Walks back from the goal's cell, keeping only the cells where the route turns.
    int cell = from_[static_cast<std::size_t>(CellOf(goal))];
    // No real step is 0, so the first pass keeps the goal's cell. With 10 columns and the path 0,
    // 1, 2, 12, the steps back are 10 and then 1, which keeps cells 12 and 2.
    int lastStep = 0;
    int previous = CellOf(goal);
    while (cell >= 0 && cell != startCell_) {
        const int step = previous - cell;
        if (step != lastStep) {
            route.push_back(CentreOf(previous));
            lastStep = step;
        }
        previous = cell;
        cell = from_[static_cast<std::size_t>(cell)];
    }
    // The exact start stands in for its cell's centre. When the goal shares the start's cell or is
    // reached directly from it, the loop adds nothing and the route is just start and goal.
    route.push_back(start_);
    std::reverse(route.begin(), route.end());
    // The goal's own cell centre, when kept, lies within half a cell of the goal: dropped.
    if (route.size() > 2 && glm::length(route[route.size() - 2] - goal) < kCellSize) {
        route.erase(route.end() - 2);
    }
}

}  // namespace sky::app
