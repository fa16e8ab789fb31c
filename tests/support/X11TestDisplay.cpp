// The X11 tests' own connection to the display; see X11TestDisplay.h.
#include "X11TestDisplay.h"

#include "PrivateXServer.h"

#include <gtest/gtest.h>
#include <xcb/res.h>
#include <xcb/xtest.h>

#include "vstgui/platform/x11/X11Display.h"
#include "vstgui/platform/x11/XcbReply.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace VSTGUI::testing {

namespace {
// key() looks this keysym up in the server's keyboard map too, so no keycode for Shift is assumed.
constexpr uint32_t kShiftLeft = 0xffe1;

// Rounds to the nearest pixel, halves away from zero: 10.6 becomes 11, where the cast alone would
// give 10. The result must fit the protocol's signed 16-bit coordinates.
int16_t coordinate(CCoord value) { return static_cast<int16_t>(std::lround(value)); }
} // namespace

// A failure leaves connection null instead of failing the test here. Google Test builds the
// fixture, and this member with it, before SetUp runs, so X11TestCase::SetUp is where isOpen() is
// checked. Apart from isOpen() and get(), the methods need an open connection.
TestDisplay::TestDisplay()
{
    // Has to come before connecting, because starting the private server is also what points
    // connections at it.
    if (!PrivateXServer::forThisProcess())
        return;
    connection = connectToDisplay();
    if (!connection)
        return;
    // The screen data lies inside the connection's setup block: it is not freed separately and is
    // valid only until xcb_disconnect.
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    keySymbols = xcb_key_symbols_alloc(connection);
}

TestDisplay::~TestDisplay()
{
    // The symbol table uses the connection while it is being freed, so it goes before the
    // disconnect.
    if (keySymbols)
        xcb_key_symbols_free(keySymbols);
    if (connection)
        xcb_disconnect(connection);
}

xcb_window_t TestDisplay::createParent(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t fillColour)
{
    // The id is chosen on the client's side, so the requests below can name the window without
    // waiting for a reply.
    const xcb_window_t window = xcb_generate_id(connection);
    // The values must stand in the order of the mask's bits, lowest first: the background pixel,
    // then override-redirect, which keeps a window manager from placing or framing the window.
    const uint32_t values[] = {fillColour, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    xcb_map_window(connection, window);
    // Requests of different connections have no order between them. After this round trip the
    // window exists for the toolkit's connection as well.
    sync();
    return window;
}

void TestDisplay::destroy(xcb_window_t window)
{
    // The server destroys the window's subwindows with it, including those another connection
    // created inside.
    xcb_destroy_window(connection, window);
    sync();
}

// The server handles one connection's requests in order, so a reply to this one proves that the
// earlier ones are done. The focus itself is not looked at. This does not wait for another client
// to read the events it was sent.
void TestDisplay::sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

std::vector<uint32_t> TestDisplay::image(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    // The mask of all ones asks for every plane. The server refuses an area that is not wholly
    // visible on the screen, and the caller then gets an empty vector.
    XcbReply reply(xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u), nullptr));
    std::vector<uint32_t> pixels;
    if (!reply)
        return pixels;
    const auto length = static_cast<size_t>(xcb_get_image_data_length(reply.get()));
    // Guards the cast below: there must be exactly four bytes a pixel and no padding, so a 10 x 10
    // area has to give 400 bytes.
    if (length != size_t(width) * height * 4) {
        ADD_FAILURE() << "the tests expect 32 bits a pixel (a 24-bit screen)";
        return pixels;
    }
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply.get()));
    pixels.assign(data, data + size_t(width) * height);
    // A 24-bit screen leaves the top byte without meaning. Clearing it lets pixels be compared
    // directly with 0xRRGGBB values.
    for (auto& p : pixels)
        p &= 0xffffff;
    return pixels;
}

void TestDisplay::fill(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t colour)
{
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t area{x, y, width, height};
    xcb_poly_fill_rectangle(connection, window, gc, 1, &area);
    // Freeing at once is fine, as the server has handled the fill before it reaches this request.
    xcb_free_gc(connection, gc);
    sync();
}

void TestDisplay::expose(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    // The 1 asks for Expose events besides clearing the area to the window's background. A width
    // or height of 0 reaches to the window's far edge. The owner still has to process the event
    // after this returns.
    xcb_clear_area(connection, 1, window, x, y, width, height);
    sync();
}

// The children come in stacking order, bottom first. An empty result means either no children or a
// failed query.
std::vector<xcb_window_t> TestDisplay::children(xcb_window_t window)
{
    XcbReply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(tree.get()));
}

bool TestDisplay::isOverrideRedirect(xcb_window_t window)
{
    XcbReply attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->override_redirect;
}

CRect TestDisplay::rootRect(xcb_window_t window)
{
    // The geometry's own position is relative to the parent, so only its size is used and the
    // origin is translated separately. A child at (10, 10) in a parent at (100, 50), 80 x 20 large
    // and without borders, gives (110, 60, 190, 80).
    XcbReply geometry(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    XcbReply origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return CRect(origin->dst_x, origin->dst_y, origin->dst_x + geometry->width, origin->dst_y + geometry->height);
}

void TestDisplay::focus(xcb_window_t window)
{
    // The window must be viewable, or the server refuses the request. Should it stop being
    // viewable later, the focus goes to its nearest viewable ancestor.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    sync();
}

xcb_window_t TestDisplay::focusedWindow()
{
    XcbReply focus(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : XCB_NONE;
}

void TestDisplay::moveTo(CPoint rootPoint)
{
    // The detail of 0 makes the position absolute; 1 would make it a relative move.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, coordinate(rootPoint.x),
                        coordinate(rootPoint.y), 0);
    sync();
}

void TestDisplay::button(uint8_t number, bool press)
{
    // A button event carries no position: it happens where the pointer is, so moveTo() comes
    // first.
    xcb_test_fake_input(connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, number, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    sync();
}

void TestDisplay::click(CPoint rootPoint, uint8_t number)
{
    moveTo(rootPoint);
    button(number, true);
    button(number, false);
}

void TestDisplay::drag(CPoint from, CPoint to)
{
    moveTo(from);
    button(1, true);
    // A stop halfway gives the target a motion with the button held before the last one: from (10,
    // 10) to (50, 30) it passes (30, 20).
    moveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    moveTo(to);
    button(1, false);
}

xcb_keycode_t TestDisplay::keycodeOf(uint32_t keysym, bool& shifted)
{
    // Several keys may give the same keysym; the first is taken. The list is allocated for the
    // caller, and is null when no key matches.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(keySymbols, keysym);
    xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    // Column 0 holds what the key gives without Shift. On a key with a and A, asking for A finds a
    // there, so Shift is needed.
    shifted = code != 0 && xcb_key_symbols_get_keysym(keySymbols, code, 0) != keysym;
    return code;
}

void TestDisplay::key(uint32_t keysym)
{
    bool shifted = false;
    const xcb_keycode_t code = keycodeOf(keysym, shifted);
    // This leaves only key(), before any input is sent; type() goes on to its next character.
    ASSERT_NE(code, 0) << "no key for keysym " << keysym;
    bool unused = false;
    const xcb_keycode_t shift = keycodeOf(kShiftLeft, unused);
    if (shifted)
        xcb_test_fake_input(connection, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Shift is released after the key, or it would stay down for all later input.
    if (shifted)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void TestDisplay::type(const std::string& text)
{
    // Printable ASCII characters are their own keysyms.
    for (unsigned char c : text)
        key(c);
}

size_t TestDisplay::clientCount()
{
    // The list includes this connection, so 0 can only mean that the query failed.
    XcbReply clients(xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr));
    return clients ? static_cast<size_t>(xcb_res_query_clients_clients_length(clients.get())) : 0;
}

std::map<std::string, uint32_t> TestDisplay::resourceTotals()
{
    std::map<std::string, uint32_t> totals;
    XcbReply clients(xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr));
    if (!clients)
        return totals;
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem; xcb_res_client_next(&it)) {
        // A client may have gone since the list was made; its query then fails and it is left out.
        XcbReply resources(xcb_res_query_client_resources_reply(
            connection, xcb_res_query_client_resources(connection, it.data->resource_base), nullptr));
        if (!resources)
            continue;
        for (auto type = xcb_res_query_client_resources_types_iterator(resources.get()); type.rem;
             xcb_res_type_next(&type)) {
            XcbReply name(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, type.data->resource_type),
                                               nullptr));
            // Counts add up over clients: two clients with 3 and 2 windows give WINDOW 5. The name
            // in the reply has no terminating zero, hence the explicit length.
            if (name)
                totals[std::string(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()))] +=
                    type.data->count;
        }
    }
    return totals;
}

void requirePrivateXServer()
{
    std::string why;
    if (PrivateXServer::forThisProcess(&why))
        return;
    // Matches the exact text PrivateXServer reports. If that wording changes, a machine without
    // Xvfb fails the tests instead of skipping them.
    if (why == "no Xvfb")
        GTEST_SKIP() << "no X display (Xvfb is not installed)";
    FAIL() << "cannot start a private X server: " << why;
}

void X11TestCase::SetUp()
{
    requirePrivateXServer();
    // The skip and failure macros return only from requirePrivateXServer(), so SetUp has to stop
    // by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(display.isOpen()) << "cannot reach the private X server on " << std::getenv("DISPLAY");
}

std::string imageDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int width)
{
    if (actual.size() != expected.size())
        return "sizes differ: " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    size_t count = 0;
    size_t first = 0;
    // The count rises only at differing pixels, and first is set only while it was still 0.
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "none";
    char text[160];
    // The index is turned back into a position: 25 at width 10 is (5, 2). The width must be the
    // images' row length and not 0.
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%zu, %zu): %06x instead of %06x", count,
                  first % size_t(width), first / size_t(width), actual[first], expected[first]);
    return text;
}

} // namespace VSTGUI::testing
