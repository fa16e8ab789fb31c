// The taper curves between a parameter's normalised value (0..1) and its plain value, defined
// once for every number type that uses them: the framework's parameters work in double, the
// host-facing VST3 parameter classes in float (each input and each result rounded to single
// precision where those classes round). Pure functions, callable from any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

enum taper : uint32_t {
    taperLinear = 0,
    taperLog = 1,
    taperAntiLog = 2,
    taperVoltOctave = 3,
};

namespace TaperCurve {

// 10^-2.4, the offset that keeps the logarithm finite at the end of the range.
constexpr double kLogOffset = 0.003981071705534973;
// 5/12, the slope of the logarithmic curves in decades.
constexpr double kLogSlope = 0.4166666666666667;
// 1 / (1 + 5/12 * log10(1 + k)): scales the log curve to reach 1 at n = 1.
constexpr double kLogScale = 0.9992815477827042;
// 1 / (1 - k): scales the inverse curves to reach 1 at u = 1.
constexpr double kInverseScale = 1.0039969839853866;
// kLogSlope * kLogScale, the anti-log slope.
constexpr double kAntiLogSlope = 0.4163673115761268;
// The anti-log offset: 5/12 * log10(1 + k), the log curve's value at n = 0 before it is scaled
// (so not 1 - kLogScale, which is that value after scaling).
constexpr double kAntiLogOffset = 0.0007189687619970018;

// --- the curves, each in the number type Real -------------------------------------------------
// The value comes in as Real, the curve is evaluated in double, and the result is rounded to
// Real. Positions run from 0 at the range's first end to 1 at its last.

// The frame of the logarithmic curves: the value v as Real; the ends at and beyond 0 and 1, and 0
// for a value that is not a number; curve(v) in between.
template <typename Real, typename Curve>
double withinEnds(double value, Curve curve)
{
    const Real v = static_cast<Real>(value);
    if (!(v > Real(0)))
        return 0.0;
    if (!(v < Real(1)))
        return 1.0;
    return curve(v);
}

// The logarithmic and anti-logarithmic curves of a normalised value n (...Position), and their
// inverses of a position u in the range (...Inverse).
template <typename Real>
double logPosition(double normalized)
{
    return withinEnds<Real>(normalized, [](Real n) {
        return static_cast<double>(static_cast<Real>((std::log10(n + kLogOffset) * kLogSlope + 1.0) * kLogScale));
    });
}

template <typename Real>
double logInverse(double position)
{
    return withinEnds<Real>(position, [](Real u) {
        return static_cast<double>(
            static_cast<Real>((std::pow(10.0, (u - 1.0) / kLogSlope) - kLogOffset) * kInverseScale));
    });
}

template <typename Real>
double antiLogPosition(double normalized)
{
    return withinEnds<Real>(normalized, [](Real n) {
        // Rounded before the cap, which 1 survives in any precision.
        return std::min(1.0, static_cast<double>(static_cast<Real>(std::log10(1.0 - n + kLogOffset) * -kAntiLogSlope +
                                                                   kAntiLogOffset)));
    });
}

template <typename Real>
double antiLogInverse(double position)
{
    return withinEnds<Real>(position, [](Real u) {
        return static_cast<double>(static_cast<Real>((1.0 - std::pow(10.0, u / -kLogSlope)) * kInverseScale));
    });
}

// The volt/octave curve from minValue to maxValue: equal steps of n multiply the value by equal
// ratios (the plain value itself, not a position), and its inverse. Neither clamps; both need a
// positive range (the callers decide what other ranges mean).
template <typename Real>
Real octaveValue(double minValue, double maxValue, double normalized)
{
    const Real n = static_cast<Real>(normalized);
    return static_cast<Real>(minValue * std::pow(2.0, std::log2(maxValue / minValue) * n));
}

template <typename Real>
Real octaveInverse(double minValue, double maxValue, double plain)
{
    const Real v = static_cast<Real>(plain);
    return static_cast<Real>(std::log2(v / minValue) / std::log2(maxValue / minValue));
}

// --- the framework's conversions, in double ---------------------------------------------------

// Normalised n to plain value through any taper (the out-of-line part of normalizedToPlain).
double normalizedToPlainThroughCurve(uint32_t curve, double minValue, double maxValue, double n);

// Normalised n to plain value through the taper; unknown taper codes give 0. The linear taper,
// which automation of most parameters takes every block, is computed in place.
inline double normalizedToPlain(uint32_t curve, double minValue, double maxValue, double n)
{
    if (curve == taperLinear)
        return minValue + (maxValue - minValue) * n;
    return normalizedToPlainThroughCurve(curve, minValue, maxValue, n);
}

// Plain value v to normalised through the taper; unknown taper codes and empty ranges give 0.
double plainToNormalized(uint32_t curve, double minValue, double maxValue, double v);

}  // namespace TaperCurve
