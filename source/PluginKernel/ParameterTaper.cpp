/*
 * Maps normalised positions to plain values and back, one switch case per taper in each direction.
 * The two logarithmic tapers clamp at both ends, while the linear and volt-octave ones extrapolate
 * outside the range. Their constants are rounded, so a round trip through them is close but not
 * exact.
 */
#include "ParameterTaper.h"

#include <algorithm>
#include <cmath>

namespace TaperCurve {

double normalizedToPlainThroughCurve(uint32_t curve, double minValue, double maxValue, double n)
{
    const double range = maxValue - minValue;
    switch (curve) {
    case taperLinear:
        return minValue + range * n;
    case taperLog: {
        // The ends are answered exactly. Between them the curve rises fast: over 0 to 100, n = 0.5
        // gives about 87.5.
        const double t = n <= 0.0   ? 0.0
                         : n >= 1.0 ? 1.0
                                    : (std::log10(n + kLogOffset) * kLogSlope + 1.0) * kLogScale;
        return minValue + range * t;
    }
    case taperAntiLog: {
        // Mirrors the log curve: over 0 to 100, n = 0.5 gives about 12.5. Near n = 1 the formula
        // slightly exceeds 1, hence the min.
        const double t =
            n <= 0.0   ? 0.0
            : n >= 1.0 ? 1.0
                       : std::min(1.0, std::log10(1.0 - n + kLogOffset) * -kAntiLogSlope + kAntiLogOffset);
        return minValue + range * t;
    }
    case taperVoltOctave:
        if (n == 0.0)
            return minValue;
        // Equal steps of n are equal ratios: from 20 to 20480, ten octaves, n = 0.5 gives 20 * 2^5
        // = 640.
        return minValue * std::pow(2.0, std::log2(maxValue / minValue) * n);
    default:
        return 0.0;
    }
}

double plainToNormalized(uint32_t curve, double minValue, double maxValue, double v)
{
    // A range without extent (a one-entry list, say) has one position: 0, never a NaN.
    if (maxValue == minValue)
        return 0.0;
    // u is the linear position within the range, which the logarithmic cases then bend back.
    const double u = (v - minValue) / (maxValue - minValue);
    switch (curve) {
    case taperLinear:
        return u;
    case taperLog:
        if (u <= 0.0)
            return 0.0;
        if (u >= 1.0)
            return 1.0;
        return (std::pow(10.0, (u - 1.0) / kLogSlope) - kLogOffset) * kInverseScale;
    case taperAntiLog:
        if (u <= 0.0)
            return 0.0;
        if (u >= 1.0)
            return 1.0;
        return (1.0 - std::pow(10.0, u / -kLogSlope)) * kInverseScale;
    case taperVoltOctave:
        if (minValue == 0.0)
            return v;
        // Octaves above the minimum over octaves in the range: 640 in 20 to 20480 gives 5 / 10 =
        // 0.5.
        return std::log2(v / minValue) / std::log2(maxValue / minValue);
    default:
        return 0.0;
    }
}

}  // namespace TaperCurve
