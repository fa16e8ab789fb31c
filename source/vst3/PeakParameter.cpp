/*
 * Shows a reading as text with three decimals, or as minus infinity at or near zero, and turns
 * down text entry.
 */
#include "PeakParameter.h"

#include "ParameterText.h"

#include "pluginterfaces/base/ustring.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

PeakParameter::PeakParameter(int32 flags, ParamID tag, const TChar* title)
{
    if (title)
        UString(info.title, str16BufferSize(String128)).assign(title);
    info.flags = flags;
    info.id = tag;
    info.stepCount = 0;
    info.defaultNormalizedValue = 0.5;
    info.unitId = kRootUnitId;
    setNormalized(1.0);
}

void PeakParameter::toString(ParamValue valueNormalized, String128 string) const
{
    // The comparison is negated so that NaN also takes the silence text. 0.0001 itself counts as
    // silence, while 0.0002 goes on to print as 0.000.
    if (!(valueNormalized > 0.0001)) {
        static const char16 kSilence[] = {u'-', u'\u221E', 0};
        UString(string, str16BufferSize(String128)).assign(kSilence);
        return;
    }
    printFixed(static_cast<float>(valueNormalized), 3, string, str16BufferSize(String128));
}

bool PeakParameter::fromString(const TChar*, ParamValue&) const { return false; }

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
