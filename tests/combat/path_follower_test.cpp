/*
 * Measures how a walker follows its path by counting frames. Each test lays out points with
 * MakePath, puts a walker on them with MakeWalker and steps the world until pathIndex moves on. A
 * leg is a pause followed by a walk that ends near the point, not on it, so the next leg starts a
 * little short of the marker. The expected counts rest on frames of an eighth of a second:
 * changing the frame time, the speed or the pause changes them all.
 */
#include "combat/path_follower.h"

#include <gtest/gtest.h>

#include "combat/path_controller.h"
#include "combat_fixture.h"
#include "platform/core/vector_math.h"
#include "platform/tween/tween_system.h"

namespace sky::test {
namespace {

// Walkers alone, without a level's managers and screens, whose tweens would be counted too.
class PathFollowerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The state is static and outlives a test, so it is set afresh for each one.
        GameManager::gameState = GameState::InGame;
    }
    TweenSystem& tweens() { return world.System<TweenSystem>(); }
    // The markers are children of the path's object and go when it is destroyed. Their order in
    // the list is what pathIndex counts through.
    PathController* MakePath(const std::vector<Vector3>& points) {
        GameObject* root = world.CreateGameObject("Path");
        auto* path = root->AddComponent<PathController>();
        for (const Vector3& point : points) {
            GameObject* marker = root->CreateChild("Point");
            marker->transform().SetPosition(point);
            path->path.emplace_back(&marker->transform());
        }
        return path;
    }
    // The walker is activated only once it has its path. A test may still change its speed or wait
    // time after this returns, as long as no frame has run.
    PathFollower* MakeWalker(PathController* path, const Vector3& at) {
        GameObject* walker = world.CreateGameObject("Walker");
        walker->SetActive(false);
        walker->transform().SetPosition(at);
        auto* follower = walker->AddComponent<PathFollower>();
        follower->currentPath = path;
        walker->SetActive(true);
        return follower;
    }
    // Steps frames until the walker's point changes (or the limit); returns the frames taken.
    int FramesUntilNextPoint(PathFollower& walker, int limit = 200) {
        // Only a change of index ends the wait early, so -1 means that the walker did not arrive
        // within the limit, or that its path has a single point and the index cannot change.
        const int index = walker.pathIndex;
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (walker.pathIndex != index) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(PathFollowerTest, WalksALoopAtFourUnitsASecondPausingTwoSecondsAtEveryPoint) {
    PathController* path = MakePath({Vector3(0, 0, 6), Vector3(6, 0, 6), Vector3(6, 0, 0.5f)});
    PathFollower* walker = MakeWalker(path, Vector3(0.0f));
    Frames(16);  // the first frame starts it; 2 s of pause
    EXPECT_FALSE(walker->isMove);
    EXPECT_EQ(walker->transform().position(), Vector3(0.0f));
    Frames(1);
    EXPECT_TRUE(walker->isMove);
    EXPECT_NEAR(walker->transform().position().z, 0.5f, 1e-5f) << "4 units a second";

    // 5 units at 0.5 a frame: within 1 unit after 10 frames of walking.
    EXPECT_EQ(FramesUntilNextPoint(*walker), 9);
    EXPECT_EQ(walker->pathIndex, 1);
    // Arrival means within 1 unit, so the next leg starts at (0, 0, 5). From there to (6, 0, 6) is
    // 6.08 units, of which 5.08 are walked; at 0.5 a frame that rounds up to 11 frames.
    EXPECT_NEAR(walker->transform().position().z, 5.0f, 1e-4f);
    // Then 2 s of pause (16 frames) and 5.08 units of walking (11 frames) to the next point.
    EXPECT_EQ(FramesUntilNextPoint(*walker), 27);
    EXPECT_EQ(walker->pathIndex, 2);
    FramesUntilNextPoint(*walker);
    EXPECT_EQ(walker->pathIndex, 0) << "the path is a loop";
}

TEST_F(PathFollowerTest, TurnsWithOneTweenALegAndFacesThePointWithinTheTurnTime) {
    PathController* path = MakePath({Vector3(0, 0, 6), Vector3(8, 0, 6)});
    PathFollower* walker = MakeWalker(path, Vector3(0.0f));
    FramesUntilNextPoint(*walker);
    ASSERT_EQ(walker->pathIndex, 1);
    Frames(16);  // the pause, the turn well under way
    // Holds the peak, not the sum: a new tween on each walking frame would overlap the earlier
    // ones and push it above 1.
    std::size_t most = 0;
    // This leg runs from (0, 0, 5) to (8, 0, 6), 8.06 units, and takes 15 walking frames to come
    // within a unit, so these 12 stay inside it.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        most = std::max(most, tweens().activeCount());
    }
    EXPECT_LE(most, 1u) << "walking frames start no tween of their own";
    const Vector3 toPoint = Vector3(8, 0, 6) - walker->transform().position();
    EXPECT_NEAR(glm::dot(walker->transform().forward(), glm::normalize(toPoint)), 1.0f, 1e-4f);
}

TEST_F(PathFollowerTest, OnePointIsWaitedAtAgainAndAgain) {
    PathController* path = MakePath({Vector3(0, 0, 3)});
    PathFollower* walker = MakeWalker(path, Vector3(0.0f));
    // With a single point the index stays 0, so this runs through the whole limit of 200 frames
    // and the walker has long since arrived.
    FramesUntilNextPoint(*walker);
    EXPECT_EQ(walker->pathIndex, 0);
    // Each round is 17 frames: 16 of pause and one of walking, which is enough to arrive again
    // because the walker already stands near its point. So every round meets the cycle at the same
    // phase.
    for (int pause = 0; pause < 3; ++pause) {
        Frames(16);
        EXPECT_FALSE(walker->isMove);
        Frames(1);
        EXPECT_LE(glm::distance(walker->transform().position(), Vector3(0, 0, 3)), 2.0f);
    }
}

TEST_F(PathFollowerTest, WithoutHeightCheckArrivalIsHorizontalWhileTheWalkerStillClimbs) {
    for (bool yValueCheck : {false, true}) {
        SCOPED_TRACE(yValueCheck ? "height counts" : "horizontal");
        // The first point is 5 units away, 3 up and 4 ahead. Walking straight at it, the flat
        // distance falls to 1 after 3.75 units, with 1.25 still to go in space; with height
        // counted the walk lasts about 4 units.
        PathController* path = MakePath({Vector3(0, 3, 4), Vector3(0, 3, 30)});
        PathFollower* walker = MakeWalker(path, Vector3(0.0f));
        // Set before the first frame runs, so the whole walk uses these values.
        walker->yValueCheck = yValueCheck;
        walker->waitTime = 0.0f;
        walker->moveSpeed = 2.0f;  // a quarter unit a frame
        const int frames = FramesUntilNextPoint(*walker, 40);
        const Vector3 at = walker->transform().position();
        EXPECT_GT(at.y, 1.0f) << "the move is three-dimensional";
        const float left = glm::distance(at, Vector3(0, 3, 4));
        const float flatLeft = glm::distance(Vector3(at.x, 0, at.z), Vector3(0, 0, 4));
        if (yValueCheck) {
            EXPECT_LE(left, 1.0f);
        } else {
            EXPECT_GT(left, 1.0f);
            EXPECT_LE(flatLeft, 1.0f);
        }
        EXPECT_GT(frames, 0);
        // Destroyed at once, so the second round starts with only its own walker and path; the
        // walker goes before the path it refers to.
        world.DestroyImmediate(&walker->gameObject());
        world.DestroyImmediate(&path->gameObject());
    }
}

}  // namespace
}  // namespace sky::test
