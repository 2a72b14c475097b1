/*
 * Starts tweens on a child transform, steps the world frame by frame and checks where position,
 * rotation and scale are on the way and at the end. Frames advances the tweens by a quarter second
 * a frame unless a test passes a smaller step, so delays and durations are counted in frames. The
 * last two tests destroy the child while its tweens are still pending, then step or complete them.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/vector_math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_test_world.h"

namespace sky {
namespace {

// The tolerance bounds each component, not the length of the difference.
void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The parent sits at x = 10 with scale 2 so that local and world values differ: a local (0, 0, 3)
// is (10, 0, 6) in the world. A tween that mixed up the two spaces would miss its goal.
class TransformTweenTest : public TweenTest {
protected:
    void SetUp() override {
        parent = world.CreateGameObject("parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetLocalScale(Vector3(2.0f));
        child = parent->CreateChild("child");
    }
    // Goes through child on each call, so it must not be used once a test has destroyed the object
    // and cleared child.
    Transform& body() { return child->transform(); }

    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTweenTest, MovesReachTheirEndInWorldOrParentSpace) {
    Tween::Move(body(), {12, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    ExpectVectorNear(body().position(), {11, 1, 0});
    Frames(2);
    EXPECT_EQ(body().position(), Vector3(12, 2, 0));

    Tween::LocalMove(body(), {0, 0, 3}, 0.5f);
    Frames(2);
    EXPECT_EQ(body().localPosition(), Vector3(0, 0, 3));
    ExpectVectorNear(body().position(), {10, 0, 6});
}

TEST_F(TransformTweenTest, ARelativeMoveCountsFromWhereTheTweenStarts) {
    body().SetPosition({10, 1, 0});
    // The half-second delay takes two frames and the move two more. One frame passes before the
    // body is shifted and three after, so the end is (11, 1, 0) + (0, 2, 0) = (11, 3, 0).
    Tween::Move(body(), {0, 2, 0}, 0.5f).SetRelative().SetDelay(0.5f);
    Frames(1);
    body().SetPosition({11, 1, 0});  // moved during the delay: the start is read when it ends
    Frames(3);
    ExpectVectorNear(body().position(), {11, 3, 0});
}

TEST_F(TransformTweenTest, RotationsTakeTheShortestWay) {
    // To a yaw of 270 degrees the short way is a quarter turn to the left.
    Tween::LocalRotate(body(), mathf::Euler({0, 270, 0}), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(mathf::Angle(body().localRotation(), mathf::Euler({0, -45, 0})), 0.0f, 1e-2f);
    Frames(2);
    EXPECT_NEAR(mathf::Angle(body().localRotation(), mathf::Euler({0, -90, 0})), 0.0f, 1e-3f);

    // With the parent turned by 90 degrees, a goal written as a local rotation would end a quarter
    // turn off in the world.
    parent->transform().SetRotation(mathf::Euler({0, 90, 0}));
    const Quaternion goal = mathf::LookRotation({0, 0, -1});
    Tween::Rotate(body(), goal, 0.5f).SetEase(Ease::OutBack);
    Frames(2);
    EXPECT_NEAR(mathf::Angle(body().rotation(), goal), 0.0f, 1e-3f);
}

TEST_F(TransformTweenTest, ScalesUniformlyOrPerAxis) {
    Tween::Scale(body(), 3.0f, 0.5f);
    Frames(2);
    EXPECT_EQ(body().localScale(), Vector3(3.0f));
    // InBack first moves away from the goal, yet the last frame must still set the exact end
    // value.
    Tween::Scale(body(), Vector3(1, 2, 4), 0.5f).SetEase(Ease::InBack);
    Frames(2);
    EXPECT_EQ(body().localScale(), Vector3(1, 2, 4));
}

TEST_F(TransformTweenTest, APulseThereAndBackEndsAtTheStartScaleWhenCompletedEarly) {
    body().SetLocalScale(Vector3(1.5f));
    int completions = 0;
    // One frame of 0.05 s is still inside the first 0.12 s leg, so the scale is above 1.5. Two
    // yoyo loops finish where they began, which is why completing early must give 1.5 and not the
    // peak of 1.725. Completing this way stops one tween and does not run its OnComplete.
    Tween::Scale(body(), 1.5f * 1.15f, 0.12f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    Frames(1, 0.05f);
    EXPECT_GT(body().localScale().x, 1.5f);
    EXPECT_EQ(Tween::Complete(body()), 1);
    EXPECT_EQ(body().localScale(), Vector3(1.5f));
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweenTest, PunchesSpringBackExactlyAndStayWithinTheirOffset) {
    struct Case {
        Vector3 offset;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {{{0.5f, 0.5f, 0.5f}, 5, 1.0f},
                          {{-0.2f, -0.2f, -0.2f}, 10, 1.0f},
                          {{0.0f, 1.0f, 0.0f}, 3, 0.0f}};
    for (const Case& c : cases) {
        const Vector3 start{1.5f, 1.0f, 0.5f};
        body().SetLocalScale(start);
        bool ended = false;
        Tween::PunchScale(body(), c.offset, 0.2f, c.vibrato, c.elasticity)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ended = true; });
        Frames(1, 0.01f);
        const Vector3 first = body().localScale() - start;
        // The dot product is positive for a negative offset too, and ignores the axes on which the
        // offset is zero.
        EXPECT_GT(glm::dot(first, c.offset), 0.0f) << "the first push goes toward the offset";
        // With the frame above this makes 26 steps of 0.01 s, past the 0.2 s duration. The tween
        // therefore ends before ended, which its callback holds by reference, goes out of scope.
        for (int frame = 0; frame < 25; ++frame) {
            const Vector3 away = body().localScale() - start;
            EXPECT_LE(glm::length(away), glm::length(c.offset) + 1e-5f);
            Frames(1, 0.01f);
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(body().localScale(), start);
    }
}

TEST_F(TransformTweenTest, PositionAndRotationPunchesEndExactlyAtTheStart) {
    const Vector3 position{1, 2, 3};
    const Quaternion rotation = mathf::Euler({10, 20, 30});
    body().SetLocalPosition(position);
    body().SetLocalRotation(rotation);
    Tween::PunchPosition(body(), {0, 1, 0}, 0.5f, 4, 0.5f);
    Tween::PunchRotation(body(), {0, 0, 30}, 0.5f);
    // At 0.1 s of 0.5 s both punches must be visibly away from the start, or the equality checks
    // after the last four frames would prove nothing.
    Frames(1, 0.1f);
    EXPECT_NE(body().localPosition(), position);
    EXPECT_GT(mathf::Angle(body().localRotation(), rotation), 1.0f);
    Frames(4, 0.1f);
    EXPECT_EQ(body().localPosition(), position);
    EXPECT_EQ(body().localRotation(), rotation);
}

TEST_F(TransformTweenTest, TweensOfADestroyedObjectStopWithoutTouchingIt) {
    int completions = 0;
    const TweenHandle move =
        Tween::Move(body(), {0, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
    // Still in its delay when the child is destroyed. The four frames afterwards would take it
    // past the delay, to where it would read its start scale.
    const TweenHandle pending = Tween::Scale(body(), 2.0f, 1.0f).SetDelay(0.5f);
    Frames(1);
    world.DestroyImmediate(child);
    child = nullptr;
    // Address sanitizer builds catch any write into the freed transform.
    Frames(4);
    pending.Complete();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(pending.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TransformTweenTest, CompletingADestroyedObjectsTweenTouchesNothing) {
    int completions = 0;
    const TweenHandle handle =
        Tween::LocalMove(body(), {0, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
    world.DestroyImmediate(child);
    child = nullptr;
    // No frame runs between the destruction and this call, so completing has to notice the dead
    // target by itself. CompleteAll then counts nothing.
    handle.Complete();
    EXPECT_EQ(Tween::CompleteAll(), 0);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace sky
