// CAnimKnob: a knob drawn as one frame of a multi-frame bitmap (frames stacked vertically, each
// heightOfOneImage tall). Dragging turns it in the knob mode of the frame's editor: linear (up
// or right raises the value, 200 pixels for the whole range, finer with the zoom modifier),
// circular (the value follows the pointer's angle around the centre over 270 degrees, never
// jumping across the gap between the ends) or relative circular (angle changes move the value).
// Alt switches between linear and the circular modes. Wheel and arrow keys step by wheelInc.
// UI thread only.
#pragma once

#include "CControl.h"

namespace VSTGUI {

class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));
    // Frame count and height from the bitmap: square frames as wide as the bitmap.
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));

    void setNumSubPixmaps(int32_t count);
    int32_t getNumSubPixmaps() const { return numSubPixmaps; }
    void setHeightOfOneImage(CCoord height);
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setInverseBitmap(bool state);
    bool getInverseBitmap() const { return inverseBitmap; }
    void setZoomFactor(float factor) { zoomFactor = factor > 0 ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor; }

    // The value that the angle of point (relative to the view's top-left corner) stands for.
    virtual float valueFromPoint(CPoint& point) const;
    // The frame the current value shows (0 .. subPixmaps - 1).
    int32_t getFrameIndex() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    // Pixels of a linear drag that cover the whole range.
    static constexpr CCoord kLinearRange = 200;

protected:
    enum class DragMode { kLinear, kCircular, kRelativeCircular };
    float linearCoefficient(const CButtonState& buttons) const;

    DragMode dragMode{DragMode::kLinear};
    CPoint firstPoint;
    CPoint lastPoint;
    float entryValue{0};
    float startValue{0};
    float coefficient{0};
    CButtonState dragButtons;

private:
    int32_t numSubPixmaps;
    CCoord heightOfOneImage;
    float zoomFactor{1.5f};
    bool inverseBitmap{false};
};

} // namespace VSTGUI
