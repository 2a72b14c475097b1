/*
 * Turns a tween's linear progress into eased progress with stateless float formulas. Evaluate
 * settles the two ends itself and passes what lies strictly between them to EvaluateInside, which
 * picks the formula for the curve. The out forms are the in forms turned half round, 1 - in(1 -
 * t), and the in-out forms join two half-size pieces that meet at 0.5.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace sky {
namespace {

constexpr float kPi = 3.14159265358979f;
// The overshoot of the back curves (about 10 % past the end) and its in-out variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Angular frequencies of the elastic curves: three and a third swings over the curve.
constexpr float kElastic = 2.0f * kPi / 3.0f;
// InOutElastic multiplies t by 20, so one swing lasts 4.5 / 20 = 0.225 of the tween.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int exponent) {
    return Power(t, exponent);
}
float OutPower(float t, int exponent) {
    return 1.0f - Power(1.0f - t, exponent);
}
// The factor 2^(exponent - 1) makes the first half reach 0.5 where the second takes over: for
// exponent 3, 4 * 0.125 = 0.5 and 1 - 1 / 2 = 0.5.
float InOutPower(float t, int exponent) {
    if (t < 0.5f) {
        return Power(2.0f, exponent - 1) * Power(t, exponent);
    }
    return 1.0f - Power(-2.0f * t + 2.0f, exponent) / 2.0f;
}

float InExpo(float t) {
    return std::pow(2.0f, 10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                    : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

// Negative until t = kBack / (kBack + 1), about 0.63, with its lowest point of about -0.1 near t =
// 0.42.
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    const float c = kBackInOut;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
}

// The phase puts the last peak on the end: at t = 1 the sine's argument is -0.75 * kElastic, a
// quarter turn back, so the result is 1.
float InElastic(float t) {
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
    return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}
float InOutElastic(float t) {
    // At t = 0.5 the wave is -1, as -1.125 * kElasticInOut is -pi / 2, so both branches give 0.5
    // there.
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) {
        return -std::pow(2.0f, 20.0f * t - 10.0f) * wave / 2.0f;
    }
    return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

float EvaluateInside(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
    }
    // Reached only by a value that names no enumerator, which then eases linearly.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve: the expo curves only approach them, and rounding
    // in the others would leave a tween a hair short of its end value.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return EvaluateInside(ease, t);
}

}  // namespace sky
