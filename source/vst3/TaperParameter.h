// TaperParameter: the common part of the VST3 parameters whose plain range maps to the host's
// normalised value through a curve (LogParameter, AntiLogParameter, VoltOctaveParameter): the
// plain minimum and maximum and the display text, printed from and read into plain values.
// Each subclass supplies only the curve (toPlain/toNormalized).
//
// Owned by the controller's parameter container (SDK reference counting); used on the host's
// main thread.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class TaperParameter : public Parameter {
public:
    // The plain value, printed with the display precision as the number of decimals, no units.
    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    // A number read from the text, taken as a plain value; false (output untouched) otherwise.
    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE;

    virtual ParamValue getMin() const { return minPlain; }
    virtual void setMin(ParamValue value) { minPlain = value; }
    virtual ParamValue getMax() const { return maxPlain; }
    virtual void setMax(ParamValue value) { maxPlain = value; }

    OBJ_METHODS(TaperParameter, Parameter)

protected:
    // Everything but the default, which only the subclass's curve can place.
    TaperParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                   int32 stepCount, int32 flags, UnitID unitID);
    // Called by each subclass's constructor, once its own curve is in place.
    void setDefaultPlain(ParamValue defaultPlain);

    // The logarithmic curves' frame. Normalised to plain: m is the value in single precision;
    // the range's ends at and beyond 0 and 1 (0 for NaN), else curve(m), the position in the range.
    template <typename Curve>
    ParamValue plainOnCurve(ParamValue valueNormalized, Curve curve) const
    {
        const float m = static_cast<float>(valueNormalized);
        double position = 1.0;
        if (!(m > 0.0f))
            position = 0.0;
        else if (m < 1.0f)
            position = curve(m);
        return getMin() + (getMax() - getMin()) * position;
    }
    // Plain to normalised: f is the position in the range in single precision; 0 and 1 at and
    // beyond the ends (0 for NaN, as from an empty range), else curve(f).
    template <typename Curve>
    ParamValue normalizedOnCurve(ParamValue plainValue, Curve curve) const
    {
        const float f = static_cast<float>((plainValue - getMin()) / (getMax() - getMin()));
        if (!(f > 0.0f))
            return 0.0;
        if (f >= 1.0f)
            return 1.0;
        return curve(f);
    }

    ParamValue minPlain;
    ParamValue maxPlain;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
