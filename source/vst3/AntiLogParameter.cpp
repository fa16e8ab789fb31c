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
    setDefaultPlain(defaultValuePlain);
}

ParamValue AntiLogParameter::toPlain(ParamValue valueNormalized) const
{
    const float m = static_cast<float>(valueNormalized);
    double t = 1.0;
    if (!(m > 0.0f))  // also NaN
        t = 0.0;
    else if (m < 1.0f)
        t = std::min(1.0, static_cast<double>(static_cast<float>(
                              -TaperCurve::kAntiLogSlope * std::log10(1.0 - m + TaperCurve::kLogOffset) +
                              TaperCurve::kAntiLogOffset)));
    return getMin() + (getMax() - getMin()) * t;
}

ParamValue AntiLogParameter::toNormalized(ParamValue plainValue) const
{
    const float f = static_cast<float>((plainValue - getMin()) / (getMax() - getMin()));
    if (!(f > 0.0f))  // also NaN, as from an empty range
        return 0.0;
    if (f >= 1.0f)
        return 1.0;
    return static_cast<float>((1.0 - std::pow(10.0, -f / TaperCurve::kLogSlope)) * TaperCurve::kInverseScale);
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
