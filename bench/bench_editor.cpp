// The editor's opening as a host sees it: `attached` on a view of the loaded bundle, in a window
// of the benchmark's own on the X server of $DISPLAY, until the first frame is on screen (the
// parent's background at the editor's corner, read back from the server, gives way to whatever the
// editor draws there), the host's run loop served meanwhile; then removed (not timed). Skipped
// without a display. Release build.
#include "HostPlugFrame.h"
#include "HostedPlugin.h"
#include "PluginModule.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Steinberg;

// The colour of the top-left pixel of a window, or 0xffffffff when it cannot be read.
uint32_t cornerPixel(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 2, 2, 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return 0xffffffff;
    return *reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply.get())) & 0xffffff;
}

void attachedToFirstFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    std::string error;
    auto module = VST3Host::PluginModule::load(VELMORA_BUNDLE_PATH, error);
    Vst::HostApplication host;
    auto plugin = module ? VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error) : nullptr;
    if (!plugin || !plugin->initialize(&host)) {
        state.SkipWithError(("the plug-in did not load: " + error).c_str());
        return;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t parent = xcb_generate_id(connection);
    const uint32_t magenta = 0xff00ff;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, 400, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &magenta);
    xcb_map_window(connection, parent);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    VST3Host::HostPlugFrame frame;
    IPtr<IPlugView> view = owned(plugin->controller()->createView("editor"));
    view->setFrame(&frame);
    // The editor's window has no background of its own, so the parent's shows through until the
    // editor has drawn its first frame.
    const auto drawn = [&] {
        const uint32_t corner = cornerPixel(connection, parent);
        return corner != magenta && corner != 0xffffffff;
    };
    int failures = 0;
    for (auto _ : state) {
        if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), kPlatformTypeX11EmbedWindowID) !=
            kResultTrue) {
            ++failures;
            break;
        }
        if (!frame.runUntil(drawn, 5000))
            ++failures;
        state.PauseTiming();
        view->removed();
        xcb_clear_area(connection, 0, parent, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        state.ResumeTiming();
    }
    if (failures)
        state.SkipWithError("the editor did not show its first frame");
    view = nullptr;
    xcb_disconnect(connection);
    plugin->shutDown();
}
BENCHMARK(attachedToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
