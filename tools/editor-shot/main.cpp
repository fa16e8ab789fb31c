// velmora-editor-shot BUNDLE SIZE OUT.png: draws the plug-in's editor as a user sees it and
// writes the picture: the bundle loaded as a host loads it, one instance with "Scale GUI" at SIZE
// (tiny, small, medium, normal, large or giant), its editor attached to a window on the X server
// of $DISPLAY (run it under velmora-private-x), and the editor's window read back from the
// server once it has drawn. The README's pictures come from it (scripts/editor-screenshots.sh).
// Exits 0 when the picture is written, 1 with a message otherwise.
#include "ComponentHandler.h"
#include "HostPlugFrame.h"
#include "HostText.h"
#include "HostedPlugin.h"
#include "PluginModule.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cairo.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kSizes[] = {"tiny", "small", "medium", "normal", "large", "giant"};
constexpr int kSizeCount = 6;
// Room for the largest size.
constexpr uint16_t kWindowWidth = 900;
constexpr uint16_t kWindowHeight = 660;
// Long enough for the editor to open, draw and answer exposures on a loaded machine.
constexpr int kSettleMs = 400;

int fail(const std::string& message)
{
    std::fprintf(stderr, "velmora-editor-shot: %s\n", message.c_str());
    return 1;
}

// The ID of the parameter with this title, or -1.
int64_t parameterTitled(IEditController* controller, const char* title)
{
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == kResultOk && VST3Host::toUtf8(info.title) == title)
            return info.id;
    }
    return -1;
}

struct XcbConnection {
    XcbConnection() : connection(xcb_connect(nullptr, nullptr)) {}
    ~XcbConnection() { xcb_disconnect(connection); }
    bool ok() const { return !xcb_connection_has_error(connection); }
    void sync() const { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }
    xcb_connection_t* connection;
};

// The pixels of a window (32 bits each, as on a 24-bit screen) into a PNG file.
bool writeWindow(const XcbConnection& x, xcb_window_t window, int width, int height, const std::string& path,
                 std::string& error)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(x.connection,
                            xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            nullptr),
        &std::free);
    if (!image) {
        error = "cannot read the editor's window back";
        return false;
    }
    const auto length = static_cast<size_t>(xcb_get_image_data_length(image.get()));
    if (length != size_t(width) * height * 4) {
        error = "the X server's screen is not 24 bits deep";
        return false;
    }
    std::vector<uint32_t> pixels(size_t(width) * height);
    std::memcpy(pixels.data(), xcb_get_image_data(image.get()), length);
    for (auto& p : pixels)
        p |= 0xff000000u;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("usage: velmora-editor-shot BUNDLE tiny|small|medium|normal|large|giant OUT.png");
    int size = -1;
    for (int i = 0; i < kSizeCount; ++i)
        if (std::strcmp(argv[2], kSizes[i]) == 0)
            size = i;
    if (size < 0)
        return fail(std::string("no size \"") + argv[2] + "\" (tiny, small, medium, normal, large, giant)");
    if (!std::getenv("DISPLAY"))
        return fail("no X display (run it under velmora-private-x)");
    XcbConnection x;
    if (!x.ok())
        return fail(std::string("cannot reach the X display ") + std::getenv("DISPLAY"));

    std::string error;
    auto module = VST3Host::PluginModule::load(argv[1], error);
    if (!module)
        return fail(error);
    HostApplication host;
    VST3Host::RecordingComponentHandler handler;
    std::string written;
    {
        auto plugin = VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error);
        if (!plugin || !plugin->initialize(&host, &handler))
            return fail(plugin ? "the plug-in does not initialise" : error);
        const int64_t scale = parameterTitled(plugin->controller(), "Scale GUI");
        if (scale < 0)
            return fail("the plug-in has no parameter \"Scale GUI\"");
        plugin->controller()->setParamNormalized(static_cast<ParamID>(scale), size / double(kSizeCount - 1));

        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
        const xcb_window_t parent = xcb_generate_id(x.connection);
        const uint32_t values[] = {0xff00ff, 1};
        xcb_create_window(x.connection, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, kWindowWidth,
                          kWindowHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(x.connection, parent);
        x.sync();

        VST3Host::HostPlugFrame frame;
        IPtr<IPlugView> view = owned(plugin->controller()->createView("editor"));
        if (!view)
            return fail("the plug-in has no editor");
        view->setFrame(&frame);
        if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), kPlatformTypeX11EmbedWindowID) !=
            kResultTrue)
            return fail("the editor does not open");
        frame.runFor(kSettleMs);
        x.sync();
        frame.runFor(kSettleMs / 4);
        ViewRect rect;
        view->getSize(&rect);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, parent), nullptr), &std::free);
        if (!tree || xcb_query_tree_children_length(tree.get()) < 1) {
            view->removed();
            return fail("the editor made no window");
        }
        const xcb_window_t editor = xcb_query_tree_children(tree.get())[0];
        const bool ok = writeWindow(x, editor, rect.getWidth(), rect.getHeight(), argv[3], error);
        view->removed();
        view = nullptr;
        xcb_destroy_window(x.connection, parent);
        x.sync();
        if (!ok)
            return fail(error);
        written = std::to_string(rect.getWidth()) + " x " + std::to_string(rect.getHeight());
    }
    std::printf("%s: the editor at %s (%s)\n", argv[3], kSizes[size], written.c_str());
    return 0;
}
