// PeakParameter: the read-only VST3 parameter that shows a core meter to the host. Its plain
// value is its normalised value (the meter's reading, 0 to 1); the text is that reading with
// three decimals, or minus infinity at silence. It takes no text input. Owned by the
// controller's parameter container; host main thread.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class PeakParameter : public Parameter {
public:
    PeakParameter(int32 flags, ParamID tag, const TChar* title);

    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE;

    OBJ_METHODS(PeakParameter, Parameter)
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
