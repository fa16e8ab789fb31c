/*
 * Supplies the two directions of the anti-logarithmic curve as lambdas over a 0 to 1 position,
 * which the inherited plainOnCurve and normalizedOnCurve apply to the plain range.
 */
#include "AntiLogParameter.h"

#include "ParameterTaper.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Korvo {

AntiLogParameter::AntiLogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                                   ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                                   UnitID unitID)
    : TaperParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitID)
{
    // Set in the body, where virtual calls already reach this class's curve; the base constructor
    // is not given the default.
    setDefaultPlain(defaultValuePlain);
}

ParamValue AntiLogParameter::toPlain(ParamValue valueNormalized) const
{
    return plainOnCurve(valueNormalized, [](float m) {
        // At m = 1 the logarithm's argument is exactly kLogOffset; without the offset it would be
        // log10(0), minus infinity.
        const float sum = static_cast<float>(-TaperCurve::kAntiLogSlope * std::log10(1.0 - m + TaperCurve::kLogOffset) +
                                             TaperCurve::kAntiLogOffset);
        // The sum is rounded to float before the cap, so a result just above 1 cannot leave the
        // curve.
        return std::min(1.0, static_cast<double>(sum));
    });
}

ParamValue AntiLogParameter::toNormalized(ParamValue plainValue) const
{
    return normalizedOnCurve(plainValue, [](float f) {
        // f = 0 gives 1 - 10^0 = 0, so the start of the range maps to exactly 0 whatever the
        // scale.
        return static_cast<double>(
            static_cast<float>((1.0 - std::pow(10.0, -f / TaperCurve::kLogSlope)) * TaperCurve::kInverseScale));
    });
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
