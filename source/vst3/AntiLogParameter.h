// AntiLogParameter: a VST3 parameter with a plain range on the anti-logarithmic taper, the
// host-side twin of a core parameter with taperAntiLog; its curve repeats the core's with single-precision
// roundings so that host and core agree on every value. Owned by the controller's parameter
// container; host main thread.
#pragma once

#include "TaperParameter.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class AntiLogParameter : public TaperParameter {
public:
    AntiLogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                     ParamValue defaultValuePlain, int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate,
                     UnitID unitID = kRootUnitId);

    ParamValue toPlain(ParamValue valueNormalized) const SMTG_OVERRIDE;
    ParamValue toNormalized(ParamValue plainValue) const SMTG_OVERRIDE;

    OBJ_METHODS(AntiLogParameter, TaperParameter)
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
