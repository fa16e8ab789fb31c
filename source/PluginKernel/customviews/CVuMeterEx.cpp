// CVuMeterEx; see CVuMeterEx.h.
#include "CVuMeterEx.h"

#include "vstgui/drawing/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Turns the control's value into a picture in two stages: one advances the state that carries over
// between draws (the old value and the detector), the other only works out geometry from the
// result. Drawing runs them in that order, once each, so the meter falls at a speed that depends
// on how often it is drawn. Without an "on" image neither stage runs and the state stands still.
CVuMeterEx::CVuMeterEx(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, bool invertedMeter,
                       bool analog, int32_t style)
    : CVuMeter(size, onBitmap, offBitmap, nbLed, style), inverted(invertedMeter), analogMode(analog)
{
}

float CVuMeterEx::nextShownValue()
{
    if (std::isnan(getValue())) // a NaN would survive the bounce and every step after it
        setValue(getMin());
    bounceValue();
    // Two LEDs return here, so neither the old value nor the detector advances.
    if (!analogMode && getNbLed() == 2)
        return getValue() >= 0.5f ? 1.f : 0.f;
    // A rise shows at once, a fall is limited to one step per call: old value 0.8, step 0.1 and
    // input 0.2 give 0.7. The result is stored before detection, so the detector's output never
    // feeds the next fall.
    const float v = std::max(getValue(), getOldValue() - getDecreaseStepValue());
    setOldValue(v);
    return detector.detect(v);
}

CPoint CVuMeterEx::needleOffset(float shown) const
{
    CBitmap* filmstrip = getBackground();
    if (!filmstrip || getValue() < 0 || !(frameHeight > 0))
        return CPoint(0, 0);
    const double scale = restFrame / frameCount;
    const double t = inverted ? scale - shown * scale : shown;
    double y = std::floor((frameCount - 1) * frameHeight * t);
    // Frame counts beyond the bitmap, a count of 0 (a rest frame over no frames: infinite) or a
    // frame below one pixel must not take the offset outside the filmstrip: the last whole frame
    // is as far as it goes. The offset is then the top of its frame; the remainder is taken in
    // double, since a description may give any height (one beyond every integer type among them).
    const double lastFrameTop = std::max(0.0, filmstrip->getHeight() - frameHeight);
    y = std::isfinite(y) ? std::clamp(y, 0.0, lastFrameTop) : 0.0;
    const double wholeHeight = std::floor(frameHeight);
    if (wholeHeight >= 1.0)
        y -= std::fmod(y, wholeHeight);
    return CPoint(0, y);
}

void CVuMeterEx::draw(CDrawContext* context)
{
    CBitmap* onBitmap = getBackground();
    if (!onBitmap)
        return;
    const float shown = nextShownValue();
    if (analogMode)
        context->drawBitmap(onBitmap, getViewSize(), needleOffset(shown));
    else
        drawLEDs(context, onBitmap, shown);
    setDirty(false);
}

void CVuMeterEx::drawLEDs(CDrawContext* context, CBitmap* onBitmap, float v)
{
    const float n = static_cast<float>(getNbLed());
    // Rounds to the nearest whole LED: with 10 LEDs, 0.34 becomes 0.3.
    auto q = [n](float t) { return std::trunc(t * n + 0.5f) / n; };
    CRect on(getRectOn());
    CRect off(getRectOff());
    CPoint onOffset;
    CPoint offOffset;
    if (getStyle() & kHorizontal) {
        const CCoord o = std::max(0.0, std::trunc(onBitmap->getWidth() * q(inverted ? getMax() - v : v + getMin()) + 0.5));
        if (inverted) {
            on.left = std::min(on.left + o, on.right);
            onOffset.x = o;
            off.right = std::min(off.left + o, off.right);
        } else {
            on.right = std::min(on.left + o, on.right);
            off.left = std::min(off.left + o, off.right);
            offOffset.x = o;
        }
    } else {
        // o is where the two images meet, measured from the top. With 10 LEDs, a maximum of 1 and
        // a height of 100, an upright 0.34 leaves 0.66, rounded to 0.7, so o = 70 and the lowest
        // 30 pixels are lit.
        const CCoord o = std::max(0.0, std::trunc(onBitmap->getHeight() * q(inverted ? v : getMax() - v) + 0.5));
        if (inverted) {
            on.bottom = std::min(on.top + o, on.bottom);
            off.top = std::min(off.top + o, off.bottom);
            offOffset.y = o;
        } else {
            on.top = std::min(on.top + o, on.bottom);
            // The bitmap offset follows the moved edge; without it the image would slide with the
            // level instead of being uncovered.
            onOffset.y = o;
            off.bottom = std::min(off.top + o, off.bottom);
        }
    }
    if (CBitmap* offBitmap = getOffBitmap())
        context->drawBitmap(offBitmap, off, offOffset);
    context->drawBitmap(onBitmap, on, onOffset);
}

} // namespace VSTGUI
