// MirroredXYPad; see MirroredXYPad.h.
#include "MirroredXYPad.h"

#include "MirroredInput.h"

namespace VSTGUI {

CPoint MirroredXYPad::getDrawnHandleCenter() const
{
    // Only the drawn centre is reflected, never the value: in a pad from 0 to 100, a handle held
    // at 20 is drawn at 80.
    return mirroredAcross(getViewSize(), getHandleCenter());
}

void MirroredXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    drawHandle(context, getDrawnHandleCenter());
    setDirty(false);
}

CMouseEventResult MirroredXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // The inverse of the drawing: a pointer at 80 reaches the base as 20, under the drawn handle.
    CPoint mirrored = mirroredAcross(getViewSize(), where);
    return CXYPadEx::onMouseMoved(mirrored, buttons);
}

bool MirroredXYPad::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                            const CButtonState& buttons)
{
    // The mirror leaves y alone, so vertical steps keep their sign.
    return CXYPadEx::onWheel(where, axis, axis == kMouseWheelAxisX ? -distance : distance, buttons);
}

int32_t MirroredXYPad::onKeyDown(VstKeyCode& keyCode)
{
    VstKeyCode turned = mirroredArrows(keyCode);
    return CXYPadEx::onKeyDown(turned);
}

} // namespace VSTGUI
