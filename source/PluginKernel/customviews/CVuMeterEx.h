// CVuMeterEx: the framework's level meter. In LED mode it lights part of the "on" image over the
// "off" image, in steps of one LED, growing from the bottom (vertical) or the left (horizontal),
// or from the top or the right when inverted. In analog mode the "on" image is a filmstrip of
// needle positions, frameCount frames of frameHeight pixels; an inverted needle rests near frame
// (frameCount - 1) * restFrame / frameCount and reaches frame 0 at full scale.
// Every draw passes the value through the library meter's fall-back and the meter's own
// detector (except a 2-LED meter, which is on from 0.5 and off below, unsmoothed). The GUI
// controller sets the value at each timer tick. Owned by its parent view; UI thread.
#pragma once

#include "CMeterDetector.h"

#include "vstgui/controls/CVuMeter.h"

namespace VSTGUI {

class CVuMeterEx : public CVuMeter {
public:
    CVuMeterEx(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, bool inverted,
               bool analogMode, int32_t style = kVertical);

    bool isInverted() const { return inverted; }
    bool isAnalogMode() const { return analogMode; }
    // Analog mode: the frame an inverted needle rests on, the height of one frame of the needle
    // strip and the number of frames in it.
    void setRestFrame(double frame) { restFrame = frame; }
    double getRestFrame() const { return restFrame; }
    void setFrameHeight(double height) { frameHeight = height; }
    double getFrameHeight() const { return frameHeight; }
    void setFrameCount(double count) { frameCount = count; }
    double getFrameCount() const { return frameCount; }
    CMeterDetector& getDetector() { return detector; }

    // The value shown by the next draw's steps before drawing: bounce, fall-back and detector.
    // Advances the fall-back and the detector; draw calls it once.
    float nextShownValue();
    // Analog mode: the offset into the filmstrip of a shown value, never outside the bitmap.
    CPoint needleOffset(float shownValue) const;

    void draw(CDrawContext* context) override;

private:
    void drawLEDs(CDrawContext* context, CBitmap* onBitmap, float shown);

    bool inverted;
    bool analogMode;
    double restFrame{52};
    double frameHeight{65};
    double frameCount{80};
    CMeterDetector detector;
};

} // namespace VSTGUI
