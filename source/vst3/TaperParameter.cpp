/*
 * Converts a parameter between the host's normalised value and its plain value along a chosen
 * curve, or linearly when that curve cannot apply. Both conversions ask followsItsCurve() first,
 * so they always agree on which mapping is in force. Text output and input go through the same two
 * conversions. The range is read through the virtual getters on each call, so a changed minimum or
 * maximum takes effect at once.
 */
#include "TaperParameter.h"

#include "ParameterText.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Korvo {

TaperParameter::TaperParameter(uint32 taperCurve, const TChar* title, ParamID tag, const TChar* units,
                               ParamValue minimum, ParamValue maximum, ParamValue defaultValuePlain, int32 stepCount,
                               int32 flags, UnitID unitID)
    : minPlain(minimum), maxPlain(maximum), curve(taperCurve)
{
    if (title)
        UString(info.title, str16BufferSize(String128)).assign(title);
    if (units)
        UString(info.units, str16BufferSize(String128)).assign(units);
    // The range and the curve are already set by the initialiser list, which the conversion of the
    // default below depends on.
    info.stepCount = stepCount;
    // This class's own curve places the default (no subclass changes the conversions).
    info.defaultNormalizedValue = valueNormalized = TaperParameter::toNormalized(defaultValuePlain);
    info.flags = flags;
    info.id = tag;
    info.unitId = unitID;
}

// The logarithmic curves work on a position within the range, so any limits will do; the octave
// curve needs two finite, positive and different limits.
bool TaperParameter::followsItsCurve() const
{
    if (curve == taperLog || curve == taperAntiLog)
        return true;
    const double lo = getMin();
    const double hi = getMax();
    return curve == taperVoltOctave && std::isfinite(lo) && std::isfinite(hi) && lo > 0.0 && hi > 0.0 && lo != hi;
}

ParamValue TaperParameter::toPlain(ParamValue valueNormalized) const
{
    const double lo = getMin();
    const double hi = getMax();
    if (!followsItsCurve())
        return lo + (hi - lo) * valueNormalized;
    // Only the volt/octave curve can reach the default case, since other codes have taken the
    // linear return above.
    switch (curve) {
    case taperLog:
        return lo + (hi - lo) * TaperCurve::logPosition<float>(valueNormalized);
    case taperAntiLog:
        return lo + (hi - lo) * TaperCurve::antiLogPosition<float>(valueNormalized);
    default: {
        const float q = TaperCurve::octaveValue<float>(lo, hi, valueNormalized);
        // Once through the linear mapping of the range, as the core does; only the rounding changes.
        const float range = static_cast<float>(hi - lo);
        const float position = static_cast<float>((q - lo) / range);
        return lo + range * static_cast<double>(position);
    }
    }
}

ParamValue TaperParameter::toNormalized(ParamValue plainValue) const
{
    const double lo = getMin();
    const double hi = getMax();
    // Stays 0 for a linear range of one value, which avoids dividing by zero. For a range of 20 to
    // 100, plain 40 gives 20 / 80 = 0.25.
    double r = 0.0;
    if (!followsItsCurve()) {
        if (hi != lo)
            r = (plainValue - lo) / (hi - lo);
    } else if (curve == taperLog) {
        // Both logarithmic branches return past the clamp at the end, so their inverse functions
        // must themselves keep the result within 0 and 1.
        return TaperCurve::logInverse<float>((plainValue - lo) / (hi - lo));
    } else if (curve == taperAntiLog) {
        return TaperCurve::antiLogInverse<float>((plainValue - lo) / (hi - lo));
    } else {
        r = TaperCurve::octaveInverse<float>(lo, hi, plainValue);
    }
    if (!(r > 0.0))  // also NaN, as from a plain value at or below zero
        return 0.0;
    return r < 1.0 ? r : 1.0;
}

void TaperParameter::toString(ParamValue valueNormalized, String128 string) const
{
    printFixed(toPlain(valueNormalized), precision, string, str16BufferSize(String128));
}

bool TaperParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    double plain = 0.0;
    if (!parseNumber(string, plain))
        return false;
    // A number outside the range is not refused but converted: on a linear range of 0 to 10, the
    // text 25 gives 2.5, clamped to 1.
    valueNormalized = toNormalized(plain);
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
