// The custom views' costs per editor tick and per value: the producer side of the views' data
// queue (one value pushed and taken), a wave view's tick (a block's worth of values taken into
// one entry, then a redraw of the 200-pixel view), and a meter's tick (a new value, detector step
// and redraw) in LED and analog mode. Windowless frame at 100 %; Release build.
#include "CVuMeterEx.h"
#include "SPSCQueue.h"
#include "WaveView.h"

#include "vstgui/vstgui.h"

#include <benchmark/benchmark.h>

namespace {

using namespace VSTGUI;

void queuePushAndPop(benchmark::State& state)
{
    SPSCQueue<double> queue(4096);
    double value = 0;
    for (auto _ : state) {
        queue.push(value);
        queue.pop(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(queuePushAndPop);

struct Screen {
    Screen(CCoord width, CCoord height) : frame(SharedPointer<CFrame>::adopt(new CFrame(CRect(0, 0, width, height), nullptr)))
    {
        frame->open(nullptr);
        screen = OffscreenPlatformFrame::of(frame);
    }
    ~Screen() { frame->close(); }
    SharedPointer<CFrame> frame;
    OffscreenPlatformFrame* screen;
};

void waveViewTick(benchmark::State& state)
{
    Screen s(200, 60);
    auto* view = new WaveView(CRect(0, 0, 200, 60), nullptr, -1);
    s.frame->addView(view);
    const auto values = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < values; ++i)
            view->pushDataValue((i % 97) * 0.01);
        view->updateView();
        s.screen->render();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(waveViewTick)->Arg(0)->Arg(1024);

void meterTick(benchmark::State& state)
{
    const bool analog = state.range(0) != 0;
    Screen s(40, 100);
    auto on = SharedPointer<CBitmap>::adopt(new CBitmap(40, 400));
    auto off = SharedPointer<CBitmap>::adopt(new CBitmap(40, 100));
    auto* meter = new CVuMeterEx(CRect(0, 0, 40, 100), on, off, 20, false, analog);
    meter->setFrameHeight(100);
    meter->setFrameCount(4);
    meter->getDetector().init(20, 10, 500, true, CMeterDetector::kRMS, true);
    s.frame->addView(meter);
    float value = 0;
    for (auto _ : state) {
        value = value > 1 ? 0 : value + 0.01f;
        meter->setValue(value);
        meter->invalid();
        s.screen->render();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(meterTick)->Arg(0)->Arg(1);

} // namespace
