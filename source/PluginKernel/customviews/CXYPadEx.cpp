// CXYPadEx; see CXYPadEx.h.
#include "CXYPadEx.h"

namespace VSTGUI {

CMouseEventResult CXYPadEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    const CCoord radius = getRoundRectRadius();
    startPoint = CPoint(where.x - (getViewSize().left + radius / 2), where.y - (getViewSize().top + radius / 2));
    // Before the gesture begins the move handler leaves the handle where it is.
    onMouseMoved(where, buttons);
    if (!isEditing())
        beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CXYPadEx::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CXYPad::onMouseUp(where, buttons);
    return kMouseEventHandled;
}

} // namespace VSTGUI
