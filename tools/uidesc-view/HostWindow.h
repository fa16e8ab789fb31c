// HostWindow: the viewer playing a host: a top-level X window of a fixed size with a title, on a
// connection of its own whose events are served by a run loop, that says when the user closes it
// (through the window manager's close request, or the window being destroyed). The frame opens
// inside it as an editor opens in a host's window. Main thread only.
#pragma once

#include "vstgui/vstgui.h"

#include <xcb/xcb.h>

#include <string>

namespace VSTGUI {

class HostWindow : private IEventHandler {
public:
    HostWindow() = default;
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Connects to $DISPLAY and shows the window; false when the display cannot be reached.
    // onClosed runs (from the run loop) when the window is closed.
    bool open(uint16_t width, uint16_t height, const std::string& title, IRunLoop* runLoop, void (*onClosed)());
    xcb_window_t window() const { return windowId; }

private:
    void onEvent(int fd) override;
    xcb_atom_t atom(const char* name);
    void setProperty(xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count, const void* data);

    xcb_connection_t* connection{nullptr};
    xcb_window_t windowId{0};
    xcb_atom_t deleteWindow{0};
    SharedPointer<IRunLoop> runLoop;
    void (*closed)(){nullptr};
};

} // namespace VSTGUI
