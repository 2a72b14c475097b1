#include <gtest/gtest.h>

#include "platform/anim/animation_clip.h"

namespace sky {
namespace {

struct CurveCase {
    float time;
    Vector3 expected;
};

class AnimationCurveSampling : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveSampling, HitsKeysExactlyInterpolatesBetweenAndHoldsOutside) {
    AnimationCurve curve;
    curve.keys = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {3.0f, {2, 4, -6}}};
    const Vector3 value = curve.Evaluate(GetParam().time);
    EXPECT_FLOAT_EQ(value.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(value.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(value.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Keys, AnimationCurveSampling,
                         ::testing::Values(CurveCase{-1.0f, {0, 0, 0}}, CurveCase{0.0f, {0, 0, 0}},
                                           CurveCase{0.5f, {1, 0, 0}}, CurveCase{1.0f, {2, 0, 0}},
                                           CurveCase{2.0f, {2, 2, -3}}, CurveCase{3.0f, {2, 4, -6}},
                                           CurveCase{7.0f, {2, 4, -6}}));

TEST(AnimationCurve, WithOneKeyIsConstant) {
    AnimationCurve curve;
    curve.keys = {{0.5f, {1, 2, 3}}};
    EXPECT_EQ(curve.Evaluate(0.0f), (Vector3{1, 2, 3}));
    EXPECT_EQ(curve.Evaluate(9.0f), (Vector3{1, 2, 3}));
}

struct TimeCase {
    bool loop;
    float length;
    float elapsed;
    float expected;
};

class AnimationClipTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(AnimationClipTime, WrapsALoopAndHoldsTheEndOtherwise) {
    AnimationClip clip;
    clip.loop = GetParam().loop;
    clip.length = GetParam().length;
    EXPECT_FLOAT_EQ(clip.LocalTime(GetParam().elapsed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, AnimationClipTime,
    ::testing::Values(TimeCase{true, 2.0f, 0.5f, 0.5f}, TimeCase{true, 2.0f, 2.0f, 0.0f},
                      TimeCase{true, 2.0f, 5.0f, 1.0f}, TimeCase{true, 2.0f, -0.5f, 1.5f},
                      TimeCase{false, 2.0f, 5.0f, 2.0f}, TimeCase{false, 2.0f, -1.0f, 0.0f},
                      TimeCase{true, 0.0f, 3.0f, 0.0f}));

}  // namespace
}  // namespace sky
