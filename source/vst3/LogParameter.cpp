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
    setDefaultPlain(defaultValuePlain);
}

ParamValue LogParameter::toPlain(ParamValue valueNormalized) const
{
    const float m = static_cast<float>(valueNormalized);
    double t = 1.0;
    if (!(m > 0.0f))  // also NaN
        t = 0.0;
    else if (m < 1.0f)
        t = static_cast<float>((1.0 + TaperCurve::kLogSlope * std::log10(m + TaperCurve::kLogOffset)) *
                               TaperCurve::kLogScale);
    return getMin() + (getMax() - getMin()) * t;
}

ParamValue LogParameter::toNormalized(ParamValue plainValue) const
{
    const float f = static_cast<float>((plainValue - getMin()) / (getMax() - getMin()));
    if (!(f > 0.0f))  // also NaN, as from an empty range
        return 0.0;
    if (f >= 1.0f)
        return 1.0;
    return static_cast<float>((std::pow(10.0, (f - 1.0) / TaperCurve::kLogSlope) - TaperCurve::kLogOffset) *
                              TaperCurve::kInverseScale);
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
