// WaveView: a scrolling history display. Each column shows one history entry as a vertical bar
// centred on the middle line, the newest at the left (column 1), older ones further right. The
// plug-in pushes values (pushDataValue); each updateView turns everything that arrived since the
// last one into one entry, the magnitude of the largest value, and redraws. A tick without data
// adds nothing. The history has one entry per pixel of the width the view was built with.
// Owned by its parent view; the history and the data queue are the view's.
//
// Threads: pushDataValue from one thread at a time, which may be the plug-in's processing thread
// (no lock, no allocation; a value that finds the queue of 4096 full is dropped). Everything
// else on the UI thread.
#pragma once

#include "GUIInterfaces.h"
#include "SPSCQueue.h"

#include "vstgui/controls/CControl.h"

#include <vector>

namespace VSTGUI {

class WaveView : public CControl, public ICustomView {
public:
    static constexpr size_t kQueueCapacity = 4096;

    WaveView(const CRect& size, IControlListener* listener, int32_t tag);

    // ICustomView
    void updateView() override;
    void pushDataValue(double value) override;
    void sendMessage(void*) override {}

    // Writes value itself (not its magnitude) as the next entry, without redrawing.
    void addWaveDataPoint(float value);
    void clearBuffer();

    void setShowCenterTick(bool state) { showCenterTick = state; }
    bool getShowCenterTick() const { return showCenterTick; }
    int32_t getHistoryLength() const { return historyLength; }
    int32_t getWriteIndex() const { return writeIndex; }
    // Entry i of the circular history (0 .. length - 1).
    double getHistoryEntry(int32_t i) const { return history[static_cast<size_t>(i)]; }
    uint64_t droppedValues() const { return dataQueue.droppedCount(); }

    void draw(CDrawContext* context) override;

private:
    void append(double entry);

    bool showCenterTick{true};
    int32_t historyLength;
    std::vector<double> history;
    int32_t writeIndex{0};
    SPSCQueue<double> dataQueue{kQueueCapacity};
};

} // namespace VSTGUI
