// CSlider and its two orientations, CVerticalSlider and CHorizontalSlider: a handle bitmap that
// travels over a background bitmap. The origin style says where the minimum lies (kBottom or
// kTop for vertical sliders, kLeft or kRight for horizontal ones). The handle travels between
// the constructor's bounds (pixels from the view's top or left edge, for the handle's leading
// edge); bounds less than 2 pixels apart mean the whole length the view leaves beside the handle
// and its offset. Pressing on the handle drags it without a jump; pressing beside it centres it
// under the pointer first. The zoom modifier makes the drag finer. UI thread only.
#pragma once

#include "CControl.h"
#include "ControlStyles.h"

namespace VSTGUI {

class CSlider : public CControl {
public:
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style);

    void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return handleBitmap; }
    // The handle's distance from the view's edges across (and, for the whole-length travel,
    // along) the slider.
    void setOffsetHandle(const CPoint& offset);
    const CPoint& getOffsetHandle() const { return offsetHandle; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    void setZoomFactor(float factor) { zoomFactor = factor > 0 ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor; }
    // Kept for the description format: a handle is always drawn with its own alpha channel.
    void setDrawTransparentHandle(bool state) { transparentHandle = state; }
    bool getDrawTransparentHandle() const { return transparentHandle; }

    // Where the handle is drawn for the current value, in the parent's coordinates.
    CRect getHandleRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    bool isVertical() const { return (style & kVertical) != 0; }
    // The minimum is at the bottom or the right.
    bool isInverted() const { return isVertical() ? (style & kTop) == 0 : (style & kRight) != 0; }
    CCoord handleExtent() const;
    CCoord travelStart() const;
    CCoord travelLength() const;
    // Distance of the handle's leading edge from the view's top or left edge.
    CCoord handlePosition() const;
    CCoord alongAxis(const CPoint& where) const;

    CPoint dragAnchorPoint;
    CPoint dragLastPoint;
    CCoord dragAnchorPosition{0};
    int32_t dragModifiers{0};

private:
    SharedPointer<CBitmap> handleBitmap;
    CPoint offsetHandle;
    int32_t style;
    CCoord minPos;
    CCoord maxPos;
    float zoomFactor{10.f};
    bool transparentHandle{true};
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                    CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                    int32_t style = kBottom);
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                      int32_t style = kLeft);
};

} // namespace VSTGUI
