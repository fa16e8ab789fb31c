// CXYPad; see CXYPad.h.
#include "CXYPad.h"

#include "../drawing/CDrawContext.h"
#include "../drawing/CGraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Lets the user move a round handle in two dimensions and packs both coordinates into the
// control's single float value. Mouse, wheel and keys all go through calculateValue to set it, and
// drawing unpacks it with calculateXY. Coordinates run from 0 to 1, with y growing downwards. The
// maximum is the packed value of the far corner, about 1.0001.
CXYPad::CXYPad(const CRect& size) : CParamDisplay(size)
{
    setWantsFocus(true);
    setStyle(kRoundRectStyle);
    setMin(0);
    setMax(calculateValue(1.f, 1.f));
}

// Both are rounded to thousandths; x fills the first three decimals and y is scaled down by 10000
// to sit below them. So 0.25 and 0.5 give 0.25005.
float CXYPad::calculateValue(float x, float y)
{
    x = std::floor(1000.f * x + 0.5f) * 0.001f;
    y = std::floor(1000.f * y + 0.5f) * 0.0000001f;
    return x + y;
}

// Reverses the packing: 0.25005 gives x 0.25, and the remaining 0.00005 gives y 0.5. y adds at
// most 0.0001, less than half an x step, so rounding still finds the right x.
void CXYPad::calculateXY(float value, float& x, float& y)
{
    x = std::floor(1000.f * value + 0.5f) * 0.001f;
    y = std::floor(10000000.f * (value - x) + 0.5f) * 0.001f;
}

CCoord CXYPad::getHandleDiameter() const
{
    // The round-rect radius serves as the diameter, limited to the shorter side. The inner max
    // keeps the upper bound from going below 0, which std::clamp requires.
    return std::clamp(getRoundRectRadius(), 0.0, std::max(0.0, std::min(getWidth(), getHeight())));
}

CPoint CXYPad::getHandleCenter() const
{
    float x, y;
    calculateXY(getValue(), x, y);
    // A value from outside (a description, a host) may pack no place on the pad at all.
    x = std::isfinite(x) ? std::clamp(x, 0.f, 1.f) : 0.f;
    // The finite test is needed because clamping lets NaN through.
    y = std::isfinite(y) ? std::clamp(y, 0.f, 1.f) : 0.f;
    const CCoord radius = getHandleDiameter();
    // The centre stays half a diameter from each edge: width 100 and diameter 10 give 5 to 95.
    return {viewSize.left + radius / 2 + x * std::max(0.0, getWidth() - radius),
            viewSize.top + radius / 2 + y * std::max(0.0, getHeight() - radius)};
}

void CXYPad::draw(CDrawContext* context)
{
    drawBack(context);
    drawHandle(context, getHandleCenter());
    setDirty(false);
}

void CXYPad::drawHandle(CDrawContext* context, const CPoint& centre)
{
    const CCoord diameter = getHandleDiameter();
    if (diameter <= 0)
        return;
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(getFrameColor());
    context->drawEllipse(CRect(centre.x - diameter / 2, centre.y - diameter / 2, centre.x + diameter / 2,
                               centre.y + diameter / 2),
                         kDrawFilled);
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    // Ends the gesture at the exit and keeps the last value set inside.
    if (stopTrackingOnMouseExit && !viewSize.pointInside(where)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    const CCoord radius = getHandleDiameter();
    const CCoord width = getWidth() - radius;
    const CCoord height = getHeight() - radius;
    // The inverse of getHandleCenter: with width 100 and diameter 10, a pointer 50 from the left
    // gives 45 / 90 = 0.5. No room to travel gives 0.
    const double x = width > 0 ? (where.x - viewSize.left - radius / 2) / width : 0.0;
    const double y = height > 0 ? (where.y - viewSize.top - radius / 2) / height : 0.0;
    setValueAndNotify(calculateValue(static_cast<float>(std::clamp(x, 0.0, 1.0)),
                                     static_cast<float>(std::clamp(y, 0.0, 1.0))));
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

// One complete gesture per step. The position is clamped at the edges and rounded to thousandths,
// so a step under 0.0005 has no effect.
void CXYPad::moveHandleBy(float dx, float dy)
{
    float x, y;
    calculateXY(getValue(), x, y);
    beginEdit();
    setValueAndNotify(calculateValue(std::clamp(x + dx, 0.f, 1.f), std::clamp(y + dy, 0.f, 1.f)));
    endEdit();
}

bool CXYPad::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    const float step = distance * ((buttons & kZoomModifier) ? getWheelInc() * 0.1f : getWheelInc());
    // Wheel up (a positive distance) moves the handle up, towards y = 0.
    if (axis == kMouseWheelAxisX)
        moveHandleBy(step, 0);
    else
        moveHandleBy(0, -step);
    return true;
}

int32_t CXYPad::onKeyDown(VstKeyCode& keyCode)
{
    // Shift makes the step a tenth, as the zoom modifier does for the wheel.
    const float step = (keyCode.modifier & MODIFIER_SHIFT) ? getWheelInc() * 0.1f : getWheelInc();
    switch (keyCode.virt) {
    case VKEY_LEFT:
        moveHandleBy(-step, 0);
        return kKeyHandled;
    case VKEY_RIGHT:
        moveHandleBy(step, 0);
        return kKeyHandled;
    case VKEY_UP:
        moveHandleBy(0, -step);
        return kKeyHandled;
    case VKEY_DOWN:
        moveHandleBy(0, step);
        return kKeyHandled;
    default:
        return kKeyNotHandled;
    }
}

} // namespace VSTGUI
