// CAnimKnobEx: the framework's bitmap knob. It drags linearly (up or right raises the value,
// 200 pixels for the range, the knob's zoom factor times that with the zoom modifier) or
// circularly (the value follows the pointer's angle and never jumps across the gap between the
// ends), as the frame's knob mode says and Alt swaps. The zoom modifier may change mid-drag
// without the value jumping. A click with exactly the default-value modifier sets the default.
// In switch mode the knob shows, and after each draw holds, only the values 0, 1/M, 2/M .. 1,
// M being maxControlValue; a drag still reports the unquantised values to the listener.
// Owned by its parent view; UI thread.
#pragma once

#include "vstgui/controls/CAnimKnob.h"

namespace VSTGUI {

class CAnimKnobEx : public CAnimKnob {
public:
    CAnimKnobEx(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                bool switchMode = false);

    void setSwitchMode(bool state) { switchMode = state; }
    bool getSwitchMode() const { return switchMode; }
    // The number of steps above the lowest position in switch mode (1 after construction).
    void setMaxControlValue(float steps) { maxControlValue = steps; }
    float getMaxControlValue() const { return maxControlValue; }

    // The top of the bitmap frame that the current value shows, within the bitmap.
    CCoord frameOffsetOfValue() const;

    void draw(CDrawContext* context) override;
    bool checkDefaultValue(const CButtonState& buttons) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    CCoord linearRange(const CButtonState& buttons) const;

    bool switchMode;
    float maxControlValue{1.f};
    CCoord range{kLinearRange};
    bool linearDrag{false};
};

} // namespace VSTGUI
