/*
 * Fills in the parameter information and converts text by way of the plain value, leaving the
 * mapping to the subclass's toPlain and toNormalized.
 */
#include "TaperParameter.h"

#include "ParameterText.h"

#include "pluginterfaces/base/ustring.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

TaperParameter::TaperParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minimum,
                               ParamValue maximum, int32 stepCount, int32 flags, UnitID unitID)
    : minPlain(minimum), maxPlain(maximum)
{
    if (title)
        UString(info.title, str16BufferSize(String128)).assign(title);
    if (units)
        UString(info.units, str16BufferSize(String128)).assign(units);
    info.stepCount = stepCount;
    info.flags = flags;
    info.id = tag;
    info.unitId = unitID;
}

void TaperParameter::setDefaultPlain(ParamValue defaultPlain)
{
    // toNormalized is virtual, so this cannot run in the base constructor, where the subclass's
    // curve is not yet reachable. Assigning the member directly, without setNormalized, sends no
    // change notice to dependents.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultPlain);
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
    // With a curve built on normalizedOnCurve, a number beyond the range lands on its end: in a
    // range of 20 to 20000, 30000 gives a position of about 1.5 and so 1.0.
    valueNormalized = toNormalized(plain);
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
