// MirroredXYPad; see MirroredXYPad.h.
#include "MirroredXYPad.h"

#include "vstgui/drawing/CDrawContext.h"

namespace VSTGUI {

CPoint MirroredXYPad::getDrawnHandleCenter() const
{
    const CPoint held = getHandleCenter();
    return {getViewSize().left + getViewSize().right - held.x, held.y};
}

void MirroredXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    const CCoord diameter = getHandleDiameter();
    if (diameter > 0) {
        const CPoint centre = getDrawnHandleCenter();
        context->setDrawMode(kAntiAliasing);
        context->setFillColor(getFrameColor());
        context->drawEllipse(CRect(centre.x - diameter / 2, centre.y - diameter / 2, centre.x + diameter / 2,
                                   centre.y + diameter / 2),
                             kDrawFilled);
    }
    setDirty(false);
}

CMouseEventResult MirroredXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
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
    VstKeyCode turned = keyCode;
    if (keyCode.virt == VKEY_LEFT)
        turned.virt = VKEY_RIGHT;
    else if (keyCode.virt == VKEY_RIGHT)
        turned.virt = VKEY_LEFT;
    return CXYPadEx::onKeyDown(turned);
}

} // namespace VSTGUI
