// The X11 tests' own connection to the test program's private X server (PrivateXServer, started
// at the first use, which also points the toolkit's connections at it), doing what a host does:
// parent windows, focus, pixels read back with get-image, synthetic input through XTEST, and a
// count of what the server holds (no other program is connected to it); a test base that skips
// where Xvfb is not installed; and a comparison of images for failure messages. Test code only;
// UI thread.
#pragma once

#include "vstgui/base/Geometry.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VSTGUI::testing {

class TestDisplay {
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool isOpen() const { return connection != nullptr; }
    xcb_connection_t* get() const { return connection; }
    xcb_window_t root() const { return screen->root; }

    // A mapped top-level window as a host's editor window, filled with fill (0xRRGGBB).
    xcb_window_t createParent(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t fill = 0xff00ff);
    void destroy(xcb_window_t window);
    // Waits until the server has done everything this connection sent.
    void sync();

    // The pixels of an area of window, 0xRRGGBB each, row by row.
    std::vector<uint32_t> image(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height);
    void fill(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t colour);
    // Asks the server to expose an area of window to its owner (as uncovering it would).
    void expose(xcb_window_t window, int16_t x, int16_t y, uint16_t width, uint16_t height);
    std::vector<xcb_window_t> children(xcb_window_t window);
    bool isOverrideRedirect(xcb_window_t window);
    // A window's area on the screen.
    CRect rootRect(xcb_window_t window);
    void focus(xcb_window_t window);
    xcb_window_t focusedWindow();

    // XTEST input at screen positions; each ends with sync().
    void moveTo(CPoint rootPoint);
    void button(uint8_t button, bool press);
    void click(CPoint rootPoint, uint8_t button = 1);
    void drag(CPoint from, CPoint to);
    void key(uint32_t keysym);
    // Types printable ASCII text (with Shift where the layout needs it).
    void type(const std::string& text);

    // Clients of the server, and every resource they hold by type ("WINDOW", "PIXMAP", ...).
    size_t clientCount();
    std::map<std::string, uint32_t> resourceTotals();

private:
    xcb_keycode_t keycodeOf(uint32_t keysym, bool& shifted);

    xcb_connection_t* connection{nullptr};
    const xcb_screen_t* screen{nullptr};
    xcb_key_symbols_t* keySymbols{nullptr};
};

// For a test's SetUp: starts the process's private X server, or skips the test where Xvfb is
// not installed and fails it where the server does not start (check IsSkipped() and
// HasFatalFailure() after).
void requirePrivateXServer();

// The base of the X11 tests: skips without Xvfb, fails when the server cannot be reached.
class X11TestCase : public ::testing::Test {
protected:
    void SetUp() override;
    TestDisplay display;
};

// The difference of two images, for failure messages: how many pixels differ and the first.
std::string imageDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int width);

} // namespace VSTGUI::testing
