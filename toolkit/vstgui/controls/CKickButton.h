// CKickButton: a momentary bitmap button. Its bitmap holds two frames, each heightOfOneImage
// tall: released (value at the minimum) above pressed (at the maximum). The value is the maximum
// while the left button is held with the pointer inside and the minimum otherwise; the listener
// hears each change. Return or Space press and release it from the keyboard. UI thread only.
#pragma once

#include "CControl.h"

namespace VSTGUI {

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void setHeightOfOneImage(CCoord height);
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { numSubPixmaps = count > 0 ? count : 1; }
    int32_t getNumSubPixmaps() const { return numSubPixmaps; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

private:
    CCoord heightOfOneImage;
    int32_t numSubPixmaps{2};
};

// True for the keys that operate a button: Return, Enter and Space without modifiers.
bool isButtonKey(const VstKeyCode& keyCode);

} // namespace VSTGUI
