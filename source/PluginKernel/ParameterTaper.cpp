/*
 * Converts between normalised and plain values by switching on the taper code, computing in
 * double. The log curves answer a position that is then scaled into the range, whereas the
 * volt/octave curve answers the finished value.
 */
#include "ParameterTaper.h"

namespace TaperCurve {

double normalizedToPlainThroughCurve(uint32_t curve, double minValue, double maxValue, double n)
{
    const double range = maxValue - minValue;
    switch (curve) {
    case taperLinear:
        return minValue + range * n;
    case taperLog:
        return minValue + range * logPosition<double>(n);
    case taperAntiLog:
        return minValue + range * antiLogPosition<double>(n);
    case taperVoltOctave:
        // With minValue 0 the ratio is infinite, and infinity times 0 would be NaN, so position 0
        // answers the minimum without evaluating the curve.
        if (n == 0.0)
            return minValue;
        return octaveValue<double>(minValue, maxValue, n);
    default:
        return 0.0;
    }
}

double plainToNormalized(uint32_t curve, double minValue, double maxValue, double v)
{
    // A range without extent (a one-entry list, say) has one position: 0, never a NaN.
    if (maxValue == minValue)
        return 0.0;
    const double u = (v - minValue) / (maxValue - minValue);
    switch (curve) {
    case taperLinear:
        return u;
    case taperLog:
        return logInverse<double>(u);
    case taperAntiLog:
        return antiLogInverse<double>(u);
    case taperVoltOctave:
        if (minValue == 0.0)
            return v;
        return octaveInverse<double>(minValue, maxValue, v);
    default:
        return 0.0;
    }
}

}  // namespace TaperCurve
