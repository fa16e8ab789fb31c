// EditorChecks; see EditorChecks.h.
#include "EditorChecks.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace JuceHost {

namespace {

// The test's own connection to the server, to see the windows as they are there: JUCE's window
// with the plug-in's child window inside.
class ServerView {
public:
    ServerView() : connection(xcb_connect(nullptr, nullptr)) {}
    ~ServerView() { xcb_disconnect(connection); }
    ServerView(const ServerView&) = delete;
    ServerView& operator=(const ServerView&) = delete;

    bool isOpen() const { return xcb_connection_has_error(connection) == 0; }

    // The window's size on the server (0 by 0 when it is not there).
    juce::Rectangle<int> geometry(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        return reply ? juce::Rectangle<int>(reply->x, reply->y, reply->width, reply->height) : juce::Rectangle<int>();
    }

    // Every window below window, depth first.
    std::vector<xcb_window_t> descendants(xcb_window_t window)
    {
        std::vector<xcb_window_t> found;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
        if (!reply)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        for (int i = 0; i < xcb_query_tree_children_length(reply.get()); ++i) {
            found.push_back(children[i]);
            const auto below = descendants(children[i]);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }

    // The pixels of a window's area (with what its children show), 0xRRGGBB each.
    std::vector<uint32_t> image(xcb_window_t window, int width, int height)
    {
        std::vector<uint32_t> pixels;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width),
                                              uint16_t(height), ~0u),
                                nullptr),
            &std::free);
        if (!reply || xcb_get_image_data_length(reply.get()) < width * height * 4)
            return pixels;
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply.get()));
        for (int i = 0; i < width * height; ++i)
            pixels.push_back(data[i] & 0xffffff);
        return pixels;
    }

private:
    xcb_connection_t* connection;
};

// The deepest window of JUCE's that is the plug-in's: the last descendant with the asked size.
xcb_window_t findWindowOfSize(ServerView& server, xcb_window_t top, int width, int height)
{
    xcb_window_t found = 0;
    for (const xcb_window_t window : server.descendants(top)) {
        const auto area = server.geometry(window);
        if (area.getWidth() == width && area.getHeight() == height)
            found = window;
    }
    return found;
}

// The template's size.
constexpr int kWidth = 560;
constexpr int kHeight = 400;

// How many of the window's pixels differ by more than 24 in a channel from the reference image's
// pixel at the same place and from each of its eight neighbours (text drawn in the host's process
// may fall a pixel aside); -1 when the sizes differ or either is missing.
int differingPixels(const std::vector<uint32_t>& pixels, const juce::Image& reference)
{
    if (!reference.isValid() || reference.getWidth() != kWidth || reference.getHeight() != kHeight ||
        pixels.size() != size_t(kWidth * kHeight))
        return -1;
    const auto close = [&](uint32_t p, int x, int y) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return false;
        const juce::Colour c = reference.getPixelAt(x, y);
        return std::abs(int((p >> 16) & 0xff) - c.getRed()) <= 24 && std::abs(int((p >> 8) & 0xff) - c.getGreen()) <= 24
               && std::abs(int(p & 0xff) - c.getBlue()) <= 24;
    };
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[size_t(y * kWidth + x)];
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = close(p, x + dx, y + dy);
            count += !matched;
        }
    return count;
}

// The window's pixels as a PNG in the current folder, to look at when the comparison fails.
void writeImage(const std::vector<uint32_t>& pixels, const char* name)
{
    if (pixels.size() != size_t(kWidth * kHeight))
        return;
    juce::Image image(juce::Image::RGB, kWidth, kHeight, false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[size_t(y * kWidth + x)];
            image.setPixelAt(x, y, juce::Colour(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
        }
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);
}

} // namespace

void checkEditor(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& description)
{
    if (std::getenv("DISPLAY") == nullptr) {
        log.note("editor: skipped, no X display");
        return;
    }
    ServerView server;
    if (!log.expect(server.isOpen(), "the X server of DISPLAY is reachable"))
        return;
    auto plugin = createInstance(log, format, description);
    if (plugin == nullptr)
        return;
    log.expect(plugin->hasEditor(), "JUCE sees that the plug-in has an editor");
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    if (!log.expect(editor != nullptr, "JUCE creates the plug-in's editor"))
        return;

    // A window of its own on the desktop, as a host's plug-in window.
    editor->setTopLeftPosition(20, 20);
    editor->addToDesktop(juce::ComponentPeer::windowHasDropShadow);
    editor->setVisible(true);
    auto* peer = editor->getPeer();
    if (!log.expect(peer != nullptr, "the editor has a window on the X server"))
        return;
    const auto top = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(peer->getNativeHandle()));

    xcb_window_t pluginWindow = 0;
    runUntil([&] { return (pluginWindow = findWindowOfSize(server, top, kWidth, kHeight)) != 0; }, 5000);
    log.expect(editor->getWidth() == kWidth && editor->getHeight() == kHeight,
               "the editor takes the template's size, 560 x 400 (JUCE shows " + juce::String(editor->getWidth()) + " x "
                   + juce::String(editor->getHeight()) + ")");
    if (!log.expect(pluginWindow != 0, "the plug-in's window of 560 x 400 is inside JUCE's window"))
        return;

    // Drawn: something besides one colour (JUCE paints its part black; the plug-in draws its panel).
    std::vector<uint32_t> pixels;
    runUntil(
        [&] {
            pixels = server.image(pluginWindow, kWidth, kHeight);
            const uint32_t corner = pixels.empty() ? 0 : pixels[0];
            return std::count_if(pixels.begin(), pixels.end(), [corner](uint32_t p) { return p != corner; }) > 1000;
        },
        5000);
    const uint32_t corner = pixels.empty() ? 0 : pixels[0];
    const auto drawn = std::count_if(pixels.begin(), pixels.end(), [corner](uint32_t p) { return p != corner; });
    log.expect(!pixels.empty() && corner != 0 && drawn > 1000,
               "the editor shows its panel and controls (" + juce::String(int(drawn)) + " pixels besides the corner's "
                   + juce::String::toHexString(int(corner)) + ")");

    // What JUCE's window shows is the editor drawn offscreen on the defaults (the tests' reference),
    // within the reference test's tolerance, once the plug-in's window has settled.
    const juce::Image reference = juce::ImageFileFormat::loadFrom(juce::File(VELMORA_EDITOR_REFERENCE));
    int differing = -1;
    runUntil(
        [&] {
            differing = differingPixels(server.image(pluginWindow, kWidth, kHeight), reference);
            return differing >= 0 && differing <= kWidth * kHeight / 500;
        },
        3000);
    if (!log.expect(differing >= 0 && differing <= kWidth * kHeight / 500,
                    "JUCE's window shows the editor as its offscreen reference shows it (" + juce::String(differing)
                        + " pixels differ)"))
        writeImage(server.image(pluginWindow, kWidth, kHeight), "editor-in-juce.png");

    // "Scale GUI" at giant through JUCE's parameter, and back to normal: the window follows, giant
    // at 150 % of the template.
    const std::pair<float, juce::Rectangle<int>> scales[] = {
        {1.0f, {kWidth * 3 / 2, kHeight * 3 / 2}}, {0.0f, {364, 260}}, {0.6f, {kWidth, kHeight}}};
    for (const auto& [value, size] : scales) {
        setParameter(*plugin, kParamScaleGUI, value);
        runUntil([&] { return editor->getWidth() == size.getWidth() && server.geometry(top).getWidth() == size.getWidth(); },
                 5000);
        const auto window = server.geometry(top);
        log.expect(editor->getWidth() == size.getWidth() && editor->getHeight() == size.getHeight()
                       && window.getWidth() == size.getWidth() && window.getHeight() == size.getHeight(),
                   "\"Scale GUI\" at " + juce::String(value) + " makes the editor and its window "
                       + juce::String(size.getWidth()) + " x " + juce::String(size.getHeight()) + " (editor "
                       + juce::String(editor->getWidth()) + " x " + juce::String(editor->getHeight()) + ", window "
                       + juce::String(window.getWidth()) + " x " + juce::String(window.getHeight()) + ")");
    }

    // Deleting the editor takes its window off the desktop after the plug-in's view is removed
    // (taking the window off first would destroy the windows inside it under JUCE's feet).
    editor.reset();
    runUntil([] { return false; }, 100);
}

void prepareDisplayWithoutWindowManager()
{
    if (std::getenv("DISPLAY") == nullptr)
        return;
    static const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> kept(xcb_connect(nullptr, nullptr),
                                                                                    &xcb_disconnect);
    xcb_connection_t* connection = kept.get();
    if (xcb_connection_has_error(connection) == 0) {
        static const char* const names[] = {
            "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
            "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
            "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE",
            "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
            "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE", "_MOTIF_WM_HINTS"};
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (const char* name : names)
            cookies.push_back(xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name));
        for (const auto& cookie : cookies)
            std::free(xcb_intern_atom_reply(connection, cookie, nullptr));
    }
}

} // namespace JuceHost
