// WaveView: one history entry per tick that found data (the magnitude of the largest value),
// the wrap-around of the history, clearing, and what it draws, checked on pixels.
#include "ToolkitTestSupport.h"
#include "WaveView.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using testing::OffscreenEditor;

std::vector<double> historyOf(const WaveView& view)
{
    std::vector<double> entries;
    for (int32_t i = 0; i < view.getHistoryLength(); ++i)
        entries.push_back(view.getHistoryEntry(i));
    return entries;
}

TEST(WaveView, EachTickWithDataAddsTheLargestMagnitude)
{
    WaveView view(CRect(0, 0, 4, 10), nullptr, -1);
    EXPECT_EQ(view.getHistoryLength(), 4);
    const struct {
        std::vector<double> pushed;
        std::vector<double> history;
        int32_t writeIndex;
    } ticks[] = {
        {{0.2, 0.7, 0.5}, {0.7, 0, 0, 0}, 1},
        {{-0.9, 0.1}, {0.7, 0.1, 0, 0}, 2}, // the largest signed value, then its magnitude
        {{}, {0.7, 0.1, 0, 0}, 2},          // nothing arrived: nothing added
        {{-0.3}, {0.7, 0.1, static_cast<float>(0.3), 0}, 3},
        {{1.0}, {0.7, 0.1, static_cast<float>(0.3), 1.0}, 0}, // wraps
        {{0.25}, {0.25, 0.1, static_cast<float>(0.3), 1.0}, 1}, // the oldest is overwritten
    };
    for (const auto& t : ticks) {
        for (double v : t.pushed)
            view.pushDataValue(v);
        view.updateView();
        std::vector<double> expected;
        for (double e : t.history)
            expected.push_back(static_cast<float>(e));
        EXPECT_EQ(historyOf(view), expected) << t.pushed.size() << " values";
        EXPECT_EQ(view.getWriteIndex(), t.writeIndex);
    }
    view.addWaveDataPoint(-0.5f);
    EXPECT_EQ(view.getHistoryEntry(1), -0.5);
    view.clearBuffer();
    EXPECT_EQ(historyOf(view), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(view.getWriteIndex(), 0);
}

TEST(WaveView, NarrowViewsKeepWhatFits)
{
    for (const CRect r : {CRect(0, 0, 0.5, 10), CRect(10, 0, 0, 10), CRect(0, 0, 0, 0)}) {
        WaveView view(r, nullptr, -1);
        EXPECT_EQ(view.getHistoryLength(), 0);
        view.pushDataValue(0.5);
        view.updateView();
        view.addWaveDataPoint(0.5f);
        view.clearBuffer();
        EXPECT_EQ(view.getWriteIndex(), 0);
    }
    WaveView huge(CRect(0, 0, 1e12, 10), nullptr, -1);
    EXPECT_EQ(huge.getHistoryLength(), 0);
}

TEST(WaveView, DrawsBarsNewestAtTheLeft)
{
    const CColor background(200, 200, 200, 255);
    OffscreenEditor editor(20, 40);
    auto* view = editor.add(new WaveView(CRect(0, 0, 10, 40), nullptr, -1));
    view->setShowCenterTick(false);
    view->addWaveDataPoint(0.5f);  // oldest
    view->addWaveDataPoint(1.0f);
    view->addWaveDataPoint(0.25f); // newest
    // Column 1 the newest (a 10-pixel bar round the middle at 20), column 2 the full height,
    // column 3 half of it; the empty entries are bars of a tenth of a pixel.
    const struct {
        int column, y;
        bool bar;
    } pixels[] = {{1, 16, true}, {1, 13, false}, {1, 24, true}, {1, 27, false}, {2, 2, true}, {2, 38, true},
                  {3, 11, true}, {3, 8, false},  {5, 15, false}, {5, 25, false}};
    for (const auto& p : pixels) {
        const CColor c = editor.pixelAt(CPoint(p.column, p.y));
        if (p.bar)
            EXPECT_NE(c, background) << p.column << ", " << p.y;
        else
            EXPECT_EQ(c, background) << p.column << ", " << p.y;
    }
    EXPECT_EQ(editor.pixelAt(CPoint(0, 0)), CColor(0, 0, 0, 255)); // the frame
    // A view one pixel wide draws only its background and frame.
    OffscreenEditor narrow(3, 10);
    auto* thin = narrow.add(new WaveView(CRect(1, 0, 2, 10), nullptr, -1));
    EXPECT_EQ(thin->getHistoryLength(), 1);
    thin->addWaveDataPoint(1.f);
    narrow.pixelAt(CPoint(1, 5));
    EXPECT_FALSE(thin->isDirty());
}

} // namespace
} // namespace VSTGUI
