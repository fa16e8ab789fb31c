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

    ParamValue minPlain;
    ParamValue maxPlain;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
