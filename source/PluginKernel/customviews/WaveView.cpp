// WaveView; see WaveView.h.
#include "WaveView.h"

#include "vstgui/drawing/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
int32_t widthInPixels(const CRect& size)
{
    // The fraction is cut rather than rounded, so 120.9 gives 120. NaN fails both comparisons
    // below and gives 0 as well.
    const double width = std::trunc(size.right - size.left);
    // A negative or absurd width keeps no history rather than a huge one.
    return width > 0 && width < 1 << 20 ? static_cast<int32_t>(width) : 0;
}
} // namespace

// history is sized from historyLength, which works only while the class declares historyLength
// first.
WaveView::WaveView(const CRect& size, IControlListener* listener, int32_t tag)
    : CControl(size, listener, tag), historyLength(widthInPixels(size)),
      history(static_cast<size_t>(historyLength), 0.0)
{
}

void WaveView::pushDataValue(double value) { dataQueue.push(value); }

void WaveView::append(double entry)
{
    // A view less than a pixel wide has nowhere to keep the entry.
    if (historyLength <= 0)
        return;
    history[static_cast<size_t>(writeIndex)] = entry;
    // writeIndex names the next slot to write, which is also the oldest entry once the ring is
    // full. With 100 entries it goes from 99 back to 0.
    writeIndex = writeIndex == historyLength - 1 ? 0 : writeIndex + 1;
}

void WaveView::updateView()
{
    double value = 0;
    if (dataQueue.pop(value)) {
        // The comparison is signed and the magnitude is taken at the end: -0.5 and 0.2 give 0.2, a
        // lone -0.5 gives 0.5.
        double largest = value;
        while (dataQueue.pop(value)) {
            if (value > largest)
                largest = value;
        }
        append(static_cast<double>(static_cast<float>(std::fabs(largest))));
    }
    invalid();
}

void WaveView::addWaveDataPoint(float value) { append(static_cast<double>(value)); }

void WaveView::clearBuffer()
{
    std::fill(history.begin(), history.end(), 0.0);
    // draw starts from writeIndex, but with every entry 0 the restart cannot be seen.
    writeIndex = 0;
}

void WaveView::draw(CDrawContext* context)
{
    const CRect& r = getViewSize();
    const CCoord h = r.bottom - r.top;
    const CCoord mid = r.bottom - h / 2;
    context->setLineWidth(1);
    context->setFillColor(CColor(200, 200, 200, 255));
    context->setFrameColor(CColor(0, 0, 0, 255));
    context->drawRect(r, kDrawFilledAndStroked);
    context->setFrameColor(CColor(32, 0, 255, 200));
    context->setLineWidth(1);
    if (historyLength >= 2) {
        // idx is one above the entry to read, so 0 stands for the end of the ring: with 100
        // entries and writeIndex 0, the newest is entry 99.
        int32_t idx = writeIndex > 0 ? writeIndex : historyLength;
        for (int32_t x = 1; x < historyLength; ++x) {
            const double v = history[static_cast<size_t>(idx - 1)] * h;
            const CCoord column = r.left + x;
            if (showCenterTick)
                context->drawLine(CPoint(column, mid), CPoint(column, mid - 1));
            // A bar within two pixels of the full height is drawn full: with h 100, 98.5 becomes
            // 100, 50 each way. Zero still gets a hairline.
            const double a = v > h - 2 ? h : v;
            const double half = a == 0 ? static_cast<double>(0.05f) : a / 2;
            context->drawLine(CPoint(column, mid), CPoint(column, mid - half));
            context->drawLine(CPoint(column, mid), CPoint(column, mid + half));
            idx = idx < 2 ? historyLength : idx - 1;
        }
    }
    setDirty(false);
}

} // namespace VSTGUI
