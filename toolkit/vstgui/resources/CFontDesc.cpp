// The toolkit's default font; see CFontDesc.h.
#include "CFontDesc.h"

namespace VSTGUI {

namespace {
// One reference is held by this static object for the whole run, so the count never reaches 0.
CFontDesc normalFontObject{"DejaVu Sans", 12, kNormalFace};
} // namespace

CFontDesc* const kNormalFont = &normalFontObject;

} // namespace VSTGUI
