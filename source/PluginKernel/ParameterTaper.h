// The taper curves between a parameter's normalised value (0..1) and its plain value.
// Pure functions in double precision, callable from any thread; the host-facing parameter
// classes repeat the same curves with single-precision roundings of their own.
#pragma once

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
