// MirroredXYPad; see MirroredXYPad.h.
#include "MirroredXYPad.h"

namespace VSTGUI {

// Reflects positions about the view's vertical centre line, on the way out for drawing and on the
// way in for input, so the stored value is never mirrored. In a view from 100 to 300, a handle
// held at 120 is drawn at 280.
CPoint MirroredXYPad::getDrawnHandleCenter() const
{
    const CPoint held = getHandleCenter();
    return {getViewSize().left + getViewSize().right - held.x, held.y};
}

void MirroredXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    drawHandle(context, getDrawnHandleCenter());
    setDirty(false);
}

CMouseEventResult MirroredXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // A copy is mirrored, leaving the caller's point alone. The inherited press handler also comes
    // through here, as the call is virtual.
    CPoint mirrored(getViewSize().left + getViewSize().right - where.x, where.y);
    return CXYPadEx::onMouseMoved(mirrored, buttons);
}

bool MirroredXYPad::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                            const CButtonState& buttons)
{
    return CXYPadEx::onWheel(where, axis, axis == kMouseWheelAxisX ? -distance : distance, buttons);
}

int32_t MirroredXYPad::onKeyDown(VstKeyCode& keyCode)
{
    // Likewise a copy: the caller's key code stays as pressed.
    VstKeyCode turned = keyCode;
    if (keyCode.virt == VKEY_LEFT)
        turned.virt = VKEY_RIGHT;
    else if (keyCode.virt == VKEY_RIGHT)
        turned.virt = VKEY_LEFT;
    return CXYPadEx::onKeyDown(turned);
}

} // namespace VSTGUI
