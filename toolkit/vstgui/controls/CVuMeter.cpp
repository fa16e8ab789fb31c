// CVuMeter; see CVuMeter.h.
#include "CVuMeter.h"

#include "../drawing/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Draws a level by splitting the view between an "on" and an "off" bitmap at a whole-LED boundary.
// Each draw also advances the fall of the meter, since the level it shows is stored as the old
// value for the next draw.
CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* off, int32_t ledCount, int32_t meterStyle)
    : CControl(size, nullptr, -1, onBitmap), offBitmap(off), nbLed(std::max(1, ledCount)), style(meterStyle),
      rectOn(size), rectOff(size)
{
    setMouseEnabled(false);
}

void CVuMeter::setOffBitmap(CBitmap* bitmap)
{
    offBitmap = bitmap;
    setDirty();
}

void CVuMeter::setNbLed(int32_t count)
{
    // At least one LED, because draw divides by this count.
    nbLed = std::max(1, count);
    setDirty();
}

void CVuMeter::setStyle(int32_t newStyle)
{
    style = newStyle;
    setDirty();
}

void CVuMeter::setViewSize(const CRect& rect, bool invalidate)
{
    CControl::setViewSize(rect, invalidate);
    rectOn = getViewSize();
    rectOff = getViewSize();
}

void CVuMeter::draw(CDrawContext* context)
{
    CBitmap* onBitmap = getBackground();
    if (!onBitmap)
        return;
    bounceValue();
    // Rises show at once, falls are limited: from 0.8 to 0.2 with step 0.1, this draw shows 0.7.
    const float shown = std::max(getValue(), getOldValue() - decreaseValue);
    setOldValue(shown);
    const float range = getRange();
    const float level = range > 0 ? std::clamp((shown - getMin()) / range, 0.f, 1.f) : 0.f;
    // Rounds to the nearest LED: with 10 LEDs, 0.47 becomes 0.5.
    auto quantise = [this](float t) {
        return std::trunc(t * static_cast<float>(nbLed) + 0.5f) / static_cast<float>(nbLed);
    };

    CRect on(rectOn);
    CRect off(rectOff);
    CPoint onOffset;
    CPoint offOffset;
    if (style & kHorizontal) {
        // Lit from the left: the first o pixels are on.
        const CCoord o = std::max(0.0, std::trunc(onBitmap->getWidth() * quantise(level) + 0.5));
        on.right = std::min(on.right, on.left + o);
        off.left += o;
        offOffset.x = o;
    } else {
        // Lit from the bottom: the top o pixels are off.
        const CCoord o = std::max(0.0, std::trunc(onBitmap->getHeight() * quantise(1.f - level) + 0.5));
        on.top += o;
        // The bitmap offset matches the moved edge, so the image stays in place while its visible
        // part changes.
        onOffset.y = o;
        off.bottom = std::min(off.bottom, off.top + o);
    }
    if (offBitmap)
        context->drawBitmap(offBitmap, off, offOffset);
    context->drawBitmap(onBitmap, on, onOffset);
    setDirty(false);
}

} // namespace VSTGUI
