// CVuMeter: a level meter of nbLed LEDs drawn from two bitmaps: the "on" image (the view's
// background) for the lit part and the "off" image for the rest, lit from the bottom (vertical)
// or from the left (horizontal). A falling value drops by at most the decrease step per draw
// (the old value keeps the last shown level). It takes no mouse or keys. Holds one reference to
// the off bitmap. UI thread only.
#pragma once

#include "CControl.h"
#include "ControlStyles.h"

namespace VSTGUI {

class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style = kVertical);

    void setOnBitmap(CBitmap* bitmap) { setBackground(bitmap); }
    CBitmap* getOnBitmap() const { return getBackground(); }
    void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOffBitmap() const { return offBitmap; }
    void setNbLed(int32_t count);
    int32_t getNbLed() const { return nbLed; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    void setDecreaseStepValue(float step) { decreaseValue = step; }
    float getDecreaseStepValue() const { return decreaseValue; }
    const CRect& getRectOn() const { return rectOn; }
    void setRectOn(const CRect& rect) { rectOn = rect; }
    const CRect& getRectOff() const { return rectOff; }
    void setRectOff(const CRect& rect) { rectOff = rect; }

    // After the size changes both drawing rectangles are the new view rectangle.
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    void draw(CDrawContext* context) override;

private:
    SharedPointer<CBitmap> offBitmap;
    int32_t nbLed;
    int32_t style;
    float decreaseValue{0.1f};
    CRect rectOn;
    CRect rectOff;
};

} // namespace VSTGUI
