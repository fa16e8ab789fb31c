// MirroredAnimKnob; see MirroredAnimKnob.h.
#include "MirroredAnimKnob.h"

#include "MirroredInput.h"

namespace VSTGUI {

CMouseEventResult MirroredAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // The base gets a mirrored copy and the caller's point stays as it was: in a view from 10 to
    // 50, x = 15 becomes 45.
    CPoint turned = mirroredAcross(getViewSize(), where);
    return CAnimKnobEx::onMouseDown(turned, buttons);
}

CMouseEventResult MirroredAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint turned = mirroredAcross(getViewSize(), where);
    return CAnimKnobEx::onMouseMoved(turned, buttons);
}

int32_t MirroredAnimKnob::onKeyDown(VstKeyCode& keyCode)
{
    // Swapped in a copy too, so the caller's key code is unchanged.
    VstKeyCode turned = mirroredArrows(keyCode);
    return CAnimKnobEx::onKeyDown(turned);
}

} // namespace VSTGUI
