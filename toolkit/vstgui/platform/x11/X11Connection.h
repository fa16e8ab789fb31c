// X11Connection: one connection to the X server, made for one embedded frame and shared with its
// pop-up windows. It registers the connection's file descriptor and an idle timer with the run
// loop it was opened with, hands every event to the window it is for (motion coalesced), routes
// presses elsewhere and keys to an open pop-up, and draws what is pending after each batch and
// at each idle tick. Nothing it does on the run loop waits for the server.
// Shared by the frames of its windows (std::shared_ptr); a target may be destroyed while it
// handles an event, so the connection keeps itself alive while it dispatches. UI thread only.
#pragma once

#include "../IRunLoop.h"
#include "X11Keyboard.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

using cairo_device_t = struct _cairo_device;

namespace VSTGUI {

// A window of the connection that wants its events.
class X11EventTarget {
public:
    // May destroy the target itself.
    virtual void handleEvent(const xcb_generic_event_t& event) = 0;
    // Draws what waits to be drawn.
    virtual void drawPending() = 0;
    // Closes a pop-up that lost the pointer to another window.
    virtual void dismiss() {}

protected:
    ~X11EventTarget() = default;
};

class X11Connection final : public std::enable_shared_from_this<X11Connection>, private IEventHandler, private ITimerHandler {
public:
    // Connects to $DISPLAY; null when there is no display or the run loop refuses the descriptor.
    static std::shared_ptr<X11Connection> open(IRunLoop* runLoop);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return connection; }
    // The screen whose root window is root, or null.
    const xcb_screen_t* screenOf(xcb_window_t root) const;
    // The visual of a screen's root window (what the toolkit's windows are made with).
    xcb_visualtype_t* rootVisualOf(const xcb_screen_t* screen) const;
    const X11Keyboard& getKeyboard() const { return *keyboard; }
    IRunLoop* getRunLoop() const { return runLoop; }

    // The cairo device of the connection, kept after the first surface so that it can be
    // finished before the connection goes.
    void adoptCairoDevice(cairo_device_t* device);

    void addTarget(xcb_window_t window, X11EventTarget* target);
    void removeTarget(xcb_window_t window);
    // Pop-ups get the keys and a press on any other window closes them.
    void pushPopup(xcb_window_t window);
    void removePopup(xcb_window_t window);

    void flush() { xcb_flush(connection); }
    // Waits for the server to answer everything sent so far, handles the events that came before
    // the answer and draws what is pending, then waits until the server has done that too. False
    // when the connection has failed. For tests and tools: the run loop needs none of it.
    bool synchronize();

private:
    X11Connection(xcb_connection_t* connection, IRunLoop* runLoop);
    void onEvent(int fd) override;
    void onTimer() override;
    // Handles the events in the queue (reading the socket too when readSocket), then draws.
    void dispatch(bool readSocket);
    void deliver(const xcb_generic_event_t& event);
    void drawAll();
    void stopListeningWhenBroken();

    xcb_connection_t* connection;
    SharedPointer<IRunLoop> runLoop;
    std::unique_ptr<X11Keyboard> keyboard;
    cairo_device_t* cairoDevice{nullptr};
    std::map<xcb_window_t, X11EventTarget*> targets;
    std::vector<xcb_window_t> popups;
    bool listening{false};
};

} // namespace VSTGUI
