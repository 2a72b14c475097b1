#include "app/autopilot_route.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky::app {
namespace {

// A sentry in the middle of a 20 x 20 field, looking along +x with a 60 degree cone.
SentryView SentryLookingEast() {
    SentryView sentry;
    sentry.position = Vector2(0.0f, 0.0f);
    sentry.forward = Vector2(1.0f, 0.0f);
    sentry.length = 7.5f;
    sentry.halfAngle = 30.0f;
    sentry.holdReach = 9.0f;
    return sentry;
}

float WorstDangerOn(const std::vector<Vector2>& route, const std::vector<SentryView>& sentries) {
    float worst = 1.0f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        for (int step = 0; step <= 20; ++step) {
            const Vector2 at = glm::mix(route[i - 1], route[i], static_cast<float>(step) / 20.0f);
            worst = std::max(worst, RoutePlanner::DangerAt(at, sentries));
        }
    }
    return worst;
}

TEST(AutopilotRoute, AnOpenFieldIsCrossedStraight) {
    RoutePlanner planner;
    planner.Plan(Vector2(-8.0f, -8.0f), Vector2(-10.0f), Vector2(10.0f), {});
    std::vector<Vector2> route;
    planner.RouteTo(Vector2(8.0f, 8.0f), route);
    ASSERT_EQ(route.size(), 2u) << "no corners on a diagonal";
    EXPECT_EQ(route.front(), Vector2(-8.0f, -8.0f));
    EXPECT_EQ(route.back(), Vector2(8.0f, 8.0f));
    EXPECT_NEAR(planner.CostTo(Vector2(8.0f, 8.0f)), 16.0f * 1.41421356f, 0.5f);
}

TEST(AutopilotRoute, ARouteGoesAroundAConeWhereItCan) {
    const std::vector<SentryView> sentries = {SentryLookingEast()};
    RoutePlanner planner;
    // Straight from (3, -8) to (3, 8) runs through the cone in front of the sentry.
    planner.Plan(Vector2(3.0f, -8.0f), Vector2(-10.0f), Vector2(10.0f), sentries);
    std::vector<Vector2> route;
    planner.RouteTo(Vector2(3.0f, 8.0f), route);
    EXPECT_EQ(WorstDangerOn({Vector2(3.0f, -8.0f), Vector2(3.0f, 8.0f)}, sentries),
              RoutePlanner::DangerAt(Vector2(3.0f, 0.0f), sentries));
    EXPECT_EQ(WorstDangerOn(route, sentries), 1.0f) << "the detour stays out of sight";
    EXPECT_GT(route.size(), 2u);
}

TEST(AutopilotRoute, AGoalInsideAConeIsStillReachedAndPricedDearer) {
    const std::vector<SentryView> sentries = {SentryLookingEast()};
    RoutePlanner planner;
    planner.Plan(Vector2(-8.0f, 0.0f), Vector2(-10.0f), Vector2(10.0f), sentries);
    std::vector<Vector2> route;
    planner.RouteTo(Vector2(5.0f, 0.0f), route);
    EXPECT_EQ(route.back(), Vector2(5.0f, 0.0f));
    // A farther point out of sight costs far less than the nearer one inside the cone.
    EXPECT_GT(planner.CostTo(Vector2(5.0f, -9.0f)), 15.0f);
    EXPECT_GT(planner.CostTo(Vector2(5.0f, 0.0f)), 2.0f * planner.CostTo(Vector2(5.0f, -9.0f)));
}

TEST(AutopilotRoute, DangerFollowsTheConeAndASentryThatHoldsTheVehicle) {
    SentryView sentry = SentryLookingEast();
    const struct {
        Vector2 at;
        bool holds;
        bool safe;
    } cases[] = {
        {{5.0f, 0.0f}, false, false},  // in front, inside the cone
        {{5.0f, 5.0f}, false, true},   // 45 degrees aside, beyond the cone's opening
        {{-5.0f, 0.0f}, false, true},  // behind it
        {{12.0f, 0.0f}, false, true},  // beyond its length
        {{-5.0f, 0.0f}, true, false},  // behind, but it holds the vehicle within its reach
        {{-12.0f, 0.0f}, true, true},  // held, but out of its reach
    };
    for (const auto& c : cases) {
        sentry.holdsVehicle = c.holds;
        EXPECT_EQ(RoutePlanner::DangerAt(c.at, {sentry}) == 1.0f, c.safe)
            << c.at.x << ", " << c.at.y << (c.holds ? " held" : "");
    }
}

}  // namespace
}  // namespace sky::app
