/*
 * Checks Evaluate, which turns progress into eased progress, in two ways: against a table of
 * reference values, and against properties that need no table, such as exact ends, clamping and
 * mirror symmetry. The first two tests walk the same table, so a curve added there is covered by
 * both. The symmetry test keeps its own list of in, out and in-out families, which a new family
 * has to join separately.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sky {
namespace {

// The points lie symmetrically around 0.5, so an in row and its out row mirror each other: InQuad
// gives 0.01 at 0.1 and OutQuad gives 0.99 at 0.9.
constexpr std::array<float, 5> kPoints = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// Entry i of values belongs to kPoints[i]; reordering or resizing one array means changing the
// other with it.
struct Reference {
    Ease ease;
    std::array<float, 5> values;  // at kPoints, from the standard easing equations
};

const std::vector<Reference>& ReferenceTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every caller.
    static const std::vector<Reference> table = {
        {Ease::Linear, {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}},
        {Ease::InSine, {0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f}},
        {Ease::OutSine, {0.156434f, 0.382683f, 0.707107f, 0.923880f, 0.987688f}},
        {Ease::InOutSine, {0.024472f, 0.146447f, 0.500000f, 0.853553f, 0.975528f}},
        {Ease::InQuad, {0.010000f, 0.062500f, 0.250000f, 0.562500f, 0.810000f}},
        {Ease::OutQuad, {0.190000f, 0.437500f, 0.750000f, 0.937500f, 0.990000f}},
        {Ease::InOutQuad, {0.020000f, 0.125000f, 0.500000f, 0.875000f, 0.980000f}},
        {Ease::InCubic, {0.001000f, 0.015625f, 0.125000f, 0.421875f, 0.729000f}},
        {Ease::OutCubic, {0.271000f, 0.578125f, 0.875000f, 0.984375f, 0.999000f}},
        {Ease::InOutCubic, {0.004000f, 0.062500f, 0.500000f, 0.937500f, 0.996000f}},
        {Ease::InQuart, {0.000100f, 0.003906f, 0.062500f, 0.316406f, 0.656100f}},
        {Ease::OutQuart, {0.343900f, 0.683594f, 0.937500f, 0.996094f, 0.999900f}},
        {Ease::InOutQuart, {0.000800f, 0.031250f, 0.500000f, 0.968750f, 0.999200f}},
        {Ease::InExpo, {0.001953f, 0.005524f, 0.031250f, 0.176777f, 0.500000f}},
        {Ease::OutExpo, {0.500000f, 0.823223f, 0.968750f, 0.994476f, 0.998047f}},
        {Ease::InOutExpo, {0.001953f, 0.015625f, 0.500000f, 0.984375f, 0.998047f}},
        {Ease::InBack, {-0.014314f, -0.064137f, -0.087698f, 0.182590f, 0.591172f}},
        {Ease::OutBack, {0.408828f, 0.817410f, 1.087697f, 1.064137f, 1.014314f}},
        {Ease::InOutBack, {-0.037519f, -0.099682f, 0.500000f, 1.099682f, 1.037519f}},
        {Ease::InElastic, {0.001953f, -0.005524f, -0.015625f, 0.088388f, -0.250000f}},
        {Ease::OutElastic, {1.250000f, 0.911612f, 1.015625f, 1.005524f, 0.998047f}},
        {Ease::InOutElastic, {0.000339f, 0.011969f, 0.500000f, 0.988031f, 0.999661f}},
    };
    return table;
}

TEST(Easing, MatchesTheStandardEquations) {
    for (const Reference& reference : ReferenceTable()) {
        for (std::size_t i = 0; i < kPoints.size(); ++i) {
            // The table is rounded to six decimals, an error of at most 5e-7; the rest of the
            // tolerance is room for float arithmetic.
            EXPECT_NEAR(Evaluate(reference.ease, kPoints[i]), reference.values[i], 2e-5f)
                << "ease " << static_cast<int>(reference.ease) << " at " << kPoints[i];
        }
    }
}

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const Reference& reference : ReferenceTable()) {
        const Ease ease = reference.ease;
        // Compared exactly, because an exponential formula alone misses its ends: 1 - 2^(-10t)
        // gives about 0.99902 at t = 1, and a tween using it would stop short of its end value.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
        // Progress outside 0..1 is clamped rather than extrapolated.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << static_cast<int>(ease);
    }
}

TEST(Easing, OutCurvesMirrorInCurvesAndInOutCurvesPassTheMiddle) {
    struct Family {
        Ease in, out, inOut;
    };
    const std::vector<Family> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    };
    for (const Family& family : families) {
        // The ends are left out here. Repeated addition of 0.05 drifts a little, so t is only
        // close to its round values.
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // For example OutQuad at 0.75 is 0.9375, and 1 minus InQuad at 0.25 is 1 - 0.0625, the
            // same.
            EXPECT_NEAR(Evaluate(family.out, t), 1.0f - Evaluate(family.in, 1.0f - t), 1e-5f);
            EXPECT_NEAR(Evaluate(family.inOut, t), 1.0f - Evaluate(family.inOut, 1.0f - t), 1e-5f);
        }
        // Evaluated at exactly 0.5, which the drifting t of the loop may miss, and so held to a
        // tighter tolerance.
        EXPECT_NEAR(Evaluate(family.inOut, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(Easing, TheDefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace sky
