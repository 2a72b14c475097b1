/*
 * Checks the two steps that turn elapsed time into an animated value. AnimationClip::LocalTime
 * maps the elapsed time into the clip, by wrapping or by holding the ends, and
 * AnimationCurve::Evaluate reads the keys at a time. Both are also given infinities and NaN, for
 * which they must still return a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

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
    // The keys are unevenly spaced, so the blend must use the span between the two neighbours:
    // time 2 is halfway from 1 to 3 and gives y 4 / 2 = 2 and z -6 / 2 = -3.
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

// Any float, NaN and the infinities included, reads a key's value or one between two keys.
TEST(AnimationCurve, EveryFloatReadsAValueWithinTheKeys) {
    AnimationCurve curve;
    curve.keys = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {3.0f, {2, 4, -6}}};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // NaN is neither below nor above a key, so its result has to be fixed by a rule: it reads the
    // first key. The last two rows lie just inside the first and the last key, where the result is
    // within the tolerance of that key.
    const std::pair<float, Vector3> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}},
        {-std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}},
        {kInf, {2, 4, -6}},
        {-kInf, {0, 0, 0}},
        {std::numeric_limits<float>::max(), {2, 4, -6}},
        {std::numeric_limits<float>::lowest(), {0, 0, 0}},
        {std::numeric_limits<float>::denorm_min(), {0, 0, 0}},
        {std::nextafter(3.0f, 0.0f), {2, 4, -6}},
    };
    for (const auto& [time, expected] : cases) {
        SCOPED_TRACE(time);
        const Vector3 value = curve.Evaluate(time);
        EXPECT_NEAR(value.x, expected.x, 1e-5f);
        EXPECT_NEAR(value.y, expected.y, 1e-5f);
        EXPECT_NEAR(value.z, expected.z, 1e-5f);
    }
    EXPECT_EQ(AnimationCurve{}.Evaluate(1.0f), Vector3{0.0f}) << "a curve without keys";
}

// A loop of 2 s reads 5 s as 1 s and -0.5 s as 1.5 s, and its end, 2 s, is its start again.
// Without a loop the time is held between 0 and the length. A loop of length 0 has nothing to wrap
// by and gives 0, as does a loop at infinity.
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
                      TimeCase{true, 0.0f, 3.0f, 0.0f},
                      TimeCase{true, 2.0f, std::numeric_limits<float>::infinity(), 0.0f},
                      TimeCase{false, 2.0f, std::numeric_limits<float>::infinity(), 2.0f},
                      TimeCase{false, 2.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}));

}  // namespace
}  // namespace sky
