/*
 * Supplies the logarithmic curve and its inverse as lambdas over a 0 to 1 position; the inherited
 * plainOnCurve and normalizedOnCurve apply them to the plain range.
 */
#include "LogParameter.h"

#include "ParameterTaper.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Korvo {

LogParameter::LogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                           ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                           UnitID unitID)
    : TaperParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitID)
{
    // Runs after the base is built, so virtual calls made from here use this class's curve.
    setDefaultPlain(defaultValuePlain);
}

ParamValue LogParameter::toPlain(ParamValue valueNormalized) const
{
    return plainOnCurve(valueNormalized, [](float m) {
        // At m = 0 the offset keeps the argument off log10(0), so the bottom of the range stays
        // finite.
        return static_cast<double>(static_cast<float>(
            (1.0 + TaperCurve::kLogSlope * std::log10(m + TaperCurve::kLogOffset)) * TaperCurve::kLogScale));
    });
}

ParamValue LogParameter::toNormalized(ParamValue plainValue) const
{
    return normalizedOnCurve(plainValue, [](float f) {
        // At f = 1 the power is 10^0 = 1, leaving (1 - kLogOffset) * kInverseScale.
        return static_cast<double>(static_cast<float>(
            (std::pow(10.0, (f - 1.0) / TaperCurve::kLogSlope) - TaperCurve::kLogOffset) * TaperCurve::kInverseScale));
    });
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
