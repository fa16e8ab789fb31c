// CXYPad: a two-axis pad whose one value packs two coordinates x (0 left .. 1 right) and
// y (0 top .. 1 bottom) with three decimals each: value = x + y / 10000 (calculateValue and
// calculateXY, in single precision). The handle is a disc of the round-rect radius's diameter
// (at most the pad's shorter side) drawn in the frame colour on the back colour; it follows the
// left button, clamped to the pad.
// Arrow keys and the wheel move it by wheelInc (the vertical wheel moves y, the horizontal x).
// UI thread only.
#pragma once

#include "CParamDisplay.h"

namespace VSTGUI {

class CXYPad : public CParamDisplay {
public:
    explicit CXYPad(const CRect& size = CRect(0, 0, 0, 0));

    static float calculateValue(float x, float y);
    static void calculateXY(float value, float& x, float& y);

    void setStopTrackingOnMouseExit(bool state) { stopTrackingOnMouseExit = state; }
    bool getStopTrackingOnMouseExit() const { return stopTrackingOnMouseExit; }

    // The handle's centre for the current value, in the parent's coordinates.
    CPoint getHandleCenter() const;
    // The handle's diameter: the round-rect radius, bounded by the pad's shorter side.
    CCoord getHandleDiameter() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    // Draws the handle (a filled disc of the frame colour) centred on `centre`.
    void drawHandle(CDrawContext* context, const CPoint& centre);
    // Moves the handle by dx, dy (pad fractions) as one edit.
    void moveHandleBy(float dx, float dy);

private:
    bool stopTrackingOnMouseExit{false};
};

} // namespace VSTGUI
