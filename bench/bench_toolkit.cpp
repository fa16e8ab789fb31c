// The editor toolkit's drawing cost: a full redraw of the 400 x 200 fixture editor (a dozen
// controls) and of the plug-in's own editor (the bundle's PluginGUI.uidesc) at 100 and 150 %
// zoom, redrawing only a meter that changed, and building the editor from its UI description.
// Windowless (image surface) frame; Release build.
#include "vstgui/vstgui.h"

#include <benchmark/benchmark.h>

namespace {

using namespace VSTGUI;

const std::string kFixture = std::string(VELMORA_TOOLKIT_FIXTURES) + "/editor.uidesc";
const std::string kPluginEditor = std::string(VELMORA_RESOURCES) + "/PluginGUI.uidesc";

// An editor built from a description file and drawn once in a windowless frame. The constructor
// returns early when the file does not parse or has no "Editor" view, leaving screen null, so
// callers must ask ok() or built() before using the pointers.
struct Editor {
    explicit Editor(double zoom, const std::string& path = kFixture)
    {
        description = makeOwned<UIDescription>(CResourceDescription(path));
        if (!description->parse())
            return;
        auto view = SharedPointer<CView>::adopt(description->createView("Editor", nullptr));
        if (!view)
            return;
        // The frame takes the zoomed size while the view keeps its own coordinates and the
        // transform scales the drawing: 400 x 200 at 1.5 needs a 600 x 300 frame.
        frame = SharedPointer<CFrame>::adopt(
            new CFrame(CRect(0, 0, view->getWidth() * zoom, view->getHeight() * zoom), nullptr));
        frame->open(nullptr);
        frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
        // addView takes over one reference, and the local pointer gives up its own at the end of
        // the constructor; without this extra one the frame would be left with a destroyed view.
        view->remember();
        frame->addView(view);
        screen = OffscreenPlatformFrame::of(frame);
        // Looks at direct children only, and the last meter found wins; a view that is no
        // container leaves meter null.
        auto* container = dynamic_cast<CViewContainer*>(view.get());
        for (uint32_t i = 0; container && i < container->getNbViews(); ++i)
            if (auto* m = dynamic_cast<CVuMeter*>(container->getView(i)))
                meter = m;
        // The first drawing happens here, outside the timed loops.
        screen->renderAll();
    }
    ~Editor()
    {
        // Null when the constructor returned early.
        if (frame)
            frame->close();
    }
    // The fixture's benchmarks require a meter as well; the plug-in's own editor needs only
    // built().
    bool ok() const { return screen && meter; }
    bool built() const { return screen != nullptr; }

    // Declared before the frame and so destroyed after it. The two raw pointers below are borrowed
    // from the frame and its view.
    SharedPointer<UIDescription> description;
    SharedPointer<CFrame> frame;
    OffscreenPlatformFrame* screen{nullptr};
    CVuMeter* meter{nullptr};
};

void fullRedraw(benchmark::State& state)
{
    Editor editor(state.range(0) / 100.0);
    if (!editor.ok()) {
        state.SkipWithError("the fixture editor could not be built");
        return;
    }
    for (auto _ : state)
        editor.screen->renderAll();
    state.SetLabel(std::to_string(editor.screen->getWidth()) + " x " + std::to_string(editor.screen->getHeight()));
}
BENCHMARK(fullRedraw)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void pluginEditorFullRedraw(benchmark::State& state)
{
    Editor editor(state.range(0) / 100.0, kPluginEditor);
    if (!editor.built()) {
        state.SkipWithError("the plug-in's editor could not be built");
        return;
    }
    for (auto _ : state)
        editor.screen->renderAll();
    state.SetLabel(std::to_string(editor.screen->getWidth()) + " x " + std::to_string(editor.screen->getHeight()));
}
BENCHMARK(pluginEditorFullRedraw)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void dirtyMeterRedraw(benchmark::State& state)
{
    Editor editor(state.range(0) / 100.0);
    if (!editor.ok()) {
        state.SkipWithError("the fixture editor could not be built");
        return;
    }
    // A fall of 1 per step exceeds the 0.8 between the two levels below, so a drop shows at once
    // instead of over several passes.
    editor.meter->setDecreaseStepValue(1);
    float level = 0;
    for (auto _ : state) {
        // From 0 this gives 0.9, 0.1, 0.9 and so on, so the value differs in every pass.
        level = level > 0.5f ? 0.1f : 0.9f;
        editor.meter->setValue(level);
        editor.meter->invalid();
        editor.frame->idle();
    }
}
BENCHMARK(dirtyMeterRedraw)->Arg(150)->Unit(benchmark::kMicrosecond);

void buildEditor(benchmark::State& state)
{
    // Parsed once, outside the loop: what is timed is creating the views, and releasing them as
    // each pass ends.
    auto description = makeOwned<UIDescription>(CResourceDescription(kFixture));
    if (!description->parse()) {
        state.SkipWithError("the fixture did not parse");
        return;
    }
    for (auto _ : state) {
        auto view = SharedPointer<CView>::adopt(description->createView("Editor", nullptr));
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(buildEditor)->Unit(benchmark::kMicrosecond);

} // namespace
