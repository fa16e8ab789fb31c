// MirroredAnimKnob; see MirroredAnimKnob.h.
#include "MirroredAnimKnob.h"

namespace VSTGUI {

CPoint MirroredAnimKnob::mirrored(const CPoint& where) const
{
    return {getViewSize().left + getViewSize().right - where.x, where.y};
}

CMouseEventResult MirroredAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint turned = mirrored(where);
    return CAnimKnobEx::onMouseDown(turned, buttons);
}

CMouseEventResult MirroredAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint turned = mirrored(where);
    return CAnimKnobEx::onMouseMoved(turned, buttons);
}

int32_t MirroredAnimKnob::onKeyDown(VstKeyCode& keyCode)
{
    VstKeyCode turned = keyCode;
    if (keyCode.virt == VKEY_LEFT)
        turned.virt = VKEY_RIGHT;
    else if (keyCode.virt == VKEY_RIGHT)
        turned.virt = VKEY_LEFT;
    return CAnimKnobEx::onKeyDown(turned);
}

} // namespace VSTGUI
