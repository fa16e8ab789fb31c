// Helpers of the X11 tests: a connection of the test's own to the X server named by $DISPLAY that
// does what a host does (parent windows, focus), reads pixels back with get-image, sends
// synthetic input through XTEST and counts what the server holds; and an editor built from the
// fixture's template, open in such a parent window and offscreen beside it for comparison.
// Test code only; UI thread.
#pragma once

#include "../ToolkitTestSupport.h"
#include "vstgui/platform/x11/X11PlatformFrame.h"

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

// Records what a UI description's controls tell their controller: "tag event value".
class LoggingController : public IController {
public:
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    std::vector<std::string> log;
};

// The fixture's "Editor" template at a zoom, twice: in a child window of a parent window made by
// the test, and offscreen (the reference for pixels and values).
struct EmbeddedEditor {
    EmbeddedEditor(TestDisplay& display, double zoom = 1.5, int16_t x = 100, int16_t y = 100,
                   const std::string& templateName = "Editor");
    ~EmbeddedEditor();
    EmbeddedEditor(const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

    // A view of the window's template by class (the index-th of them), and its twin offscreen.
    template <class T>
    T* find(int index = 0) const
    {
        return findIn<T>(frame, index);
    }
    template <class T>
    T* twin(int index = 0) const
    {
        return findIn<T>(reference, index);
    }
    // The screen position of a point in frame coordinates.
    CPoint onScreen(CPoint where) const;
    // Lets the toolkit handle what has arrived and draw; the server has done all of it after.
    void settle() const;
    // The window's pixels and the reference's (premultiplied, as they land on a window).
    std::vector<uint32_t> windowPixels() const;
    std::vector<uint32_t> referencePixels();

    template <class T>
    static T* findIn(CViewContainer* container, int& index)
    {
        for (uint32_t i = 0; i < container->getNbViews(); ++i) {
            CView* view = container->getView(i);
            if (auto* match = dynamic_cast<T*>(view); match && index-- == 0)
                return match;
            if (auto* inner = dynamic_cast<CViewContainer*>(view))
                if (T* found = findIn<T>(inner, index))
                    return found;
        }
        return nullptr;
    }
    template <class T>
    static T* findIn(CViewContainer* container, int&& index)
    {
        int left = index;
        return findIn<T>(container, left);
    }

    TestDisplay& display;
    double zoom;
    LoggingController controller;
    SharedPointer<UIDescription> description;
    xcb_window_t parent;
    CFrame* frame;
    CFrame* reference;
    X11PlatformFrame* window{nullptr};
};

// The base of the X11 tests: skips without a display, fails when the display cannot be reached.
class X11TestCase : public ::testing::Test {
protected:
    void SetUp() override;
    TestDisplay display;
};

// The difference of two images, for failure messages: how many pixels differ and the first.
std::string imageDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int width);

} // namespace VSTGUI::testing
