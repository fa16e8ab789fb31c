/*
 * Converts one parameter between the normalised 0 to 1 scale and its plain value, on an
 * exponential curve when the range allows one and on a straight line otherwise. Both directions
 * ask hasOctaveCurve, so they choose the same shape for a given range. Only toNormalized clamps
 * its result.
 */
#include "VoltOctaveParameter.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Korvo {

VoltOctaveParameter::VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                                         ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount,
                                         int32 flags, UnitID unitID)
    : TaperParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitID)
{
    setDefaultPlain(defaultValuePlain);
}

bool VoltOctaveParameter::hasOctaveCurve() const
{
    const double lo = getMin();
    const double hi = getMax();
    // A falling range, with the minimum above the maximum, passes too: both logarithms in
    // toNormalized then change sign and their quotient is still positive inside the range.
    return std::isfinite(lo) && std::isfinite(hi) && lo > 0.0 && hi > 0.0 && lo != hi;
}

ParamValue VoltOctaveParameter::toPlain(ParamValue valueNormalized) const
{
    const double lo = getMin();
    const double hi = getMax();
    if (!hasOctaveCurve())
        return lo + (hi - lo) * valueNormalized;
    // With a range of 20 to 20480 there are log2(1024) = 10 octaves, so 0.5 gives 20 * 2^5 = 640,
    // and toNormalized(640) returns 5 / 10 = 0.5.
    const float m = static_cast<float>(valueNormalized);
    const float q = static_cast<float>(lo * std::pow(2.0, m * std::log2(hi / lo)));
    // Once through the linear mapping of the range, as the core does; only the rounding changes.
    const float range = static_cast<float>(hi - lo);
    const float position = static_cast<float>((q - lo) / range);
    return lo + range * static_cast<double>(position);
}

ParamValue VoltOctaveParameter::toNormalized(ParamValue plainValue) const
{
    const double lo = getMin();
    const double hi = getMax();
    double r = 0.0;
    if (hasOctaveCurve()) {
        const float f = static_cast<float>(plainValue);
        r = static_cast<float>(std::log2(f / lo) / std::log2(hi / lo));
    } else if (hi != lo) {
        r = (plainValue - lo) / (hi - lo);
    }
    if (!(r > 0.0))  // also NaN, as from a plain value at or below zero
        return 0.0;
    return r < 1.0 ? r : 1.0;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
