// The X server connection of a frame; see X11Connection.h.
#include "X11Connection.h"

#include "X11Display.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace VSTGUI {

namespace {
// Idle drawing and the events read while waiting for replies: about 60 times a second.
constexpr uint64_t kIdleIntervalMs = 16;

struct EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using EventPointer = std::unique_ptr<xcb_generic_event_t, EventFree>;

uint8_t typeOf(const xcb_generic_event_t& event) { return event.response_type & 0x7F; }

// The window an event is for, or 0 for events of the whole connection.
xcb_window_t windowOf(const xcb_generic_event_t& event)
{
    switch (typeOf(event)) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        return reinterpret_cast<const xcb_key_press_event_t&>(event).event;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        return reinterpret_cast<const xcb_button_press_event_t&>(event).event;
    case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_motion_notify_event_t&>(event).event;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return reinterpret_cast<const xcb_enter_notify_event_t&>(event).event;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        return reinterpret_cast<const xcb_focus_in_event_t&>(event).event;
    case XCB_EXPOSE:
        return reinterpret_cast<const xcb_expose_event_t&>(event).window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
    default:
        return 0;
    }
}

bool isKeyEvent(uint8_t type) { return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE; }
} // namespace

std::shared_ptr<X11Connection> X11Connection::open(IRunLoop* runLoop)
{
    if (!runLoop)
        return nullptr;
    xcb_connection_t* connection = connectToDisplay();
    if (!connection)
        return nullptr;
    std::shared_ptr<X11Connection> result(new X11Connection(connection, runLoop));
    if (!runLoop->registerEventHandler(xcb_get_file_descriptor(connection), result.get()))
        return nullptr;
    result->listening = true;
    if (!runLoop->registerTimer(kIdleIntervalMs, result.get()))
        return nullptr;
    return result;
}

X11Connection::X11Connection(xcb_connection_t* xcb, IRunLoop* loop)
    : connection(xcb), runLoop(loop), keyboard(std::make_unique<X11Keyboard>(xcb))
{
}

X11Connection::~X11Connection()
{
    if (listening)
        runLoop->unregisterEventHandler(this);
    runLoop->unregisterTimer(this);
    keyboard.reset();
    // cairo keeps a device per connection in a list of its own until the device is finished.
    if (cairoDevice) {
        cairo_device_finish(cairoDevice);
        cairo_device_destroy(cairoDevice);
    }
    xcb_disconnect(connection);
}

const xcb_screen_t* X11Connection::screenOf(xcb_window_t root) const
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            return it.data;
    return nullptr;
}

xcb_visualtype_t* X11Connection::rootVisualOf(const xcb_screen_t* screen) const
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
    return nullptr;
}

void X11Connection::adoptCairoDevice(cairo_device_t* device)
{
    if (!cairoDevice && device)
        cairoDevice = cairo_device_reference(device);
}

void X11Connection::addTarget(xcb_window_t window, X11EventTarget* target) { targets[window] = target; }

void X11Connection::removeTarget(xcb_window_t window)
{
    targets.erase(window);
    removePopup(window);
}

void X11Connection::pushPopup(xcb_window_t window) { popups.push_back(window); }

void X11Connection::removePopup(xcb_window_t window)
{
    popups.erase(std::remove(popups.begin(), popups.end(), window), popups.end());
}

void X11Connection::onEvent(int /*fd*/) { dispatch(true); }

void X11Connection::onTimer() { dispatch(false); }

bool X11Connection::synchronize()
{
    auto keepAlive = shared_from_this();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    dispatch(false);
    // Once more, so that the server has drawn what the events led to when this returns.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return !xcb_connection_has_error(connection);
}

void X11Connection::dispatch(bool readSocket)
{
    auto keepAlive = shared_from_this();
    std::vector<EventPointer> events;
    while (xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(connection) : xcb_poll_for_queued_event(connection))
        events.emplace_back(event);
    for (size_t i = 0; i < events.size(); ++i) {
        const xcb_generic_event_t& event = *events[i];
        // Of a run of pointer motions only the last one counts.
        if (typeOf(event) == XCB_MOTION_NOTIFY && i + 1 < events.size() && typeOf(*events[i + 1]) == XCB_MOTION_NOTIFY &&
            windowOf(event) == windowOf(*events[i + 1]))
            continue;
        deliver(event);
    }
    drawAll();
    flush();
    stopListeningWhenBroken();
}

void X11Connection::deliver(const xcb_generic_event_t& event)
{
    const uint8_t type = typeOf(event);
    if (type == 0)
        return; // an error: the toolkit sends no request whose failure matters after the fact
    if (type == XCB_MAPPING_NOTIFY) {
        if (reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request != XCB_MAPPING_POINTER)
            keyboard->reload();
        return;
    }
    xcb_window_t window = windowOf(event);
    if (!popups.empty()) {
        const xcb_window_t popup = popups.back();
        if (type == XCB_BUTTON_PRESS && window != popup) {
            // The pop-up could not take the pointer: a press elsewhere closes it and is used up.
            if (auto it = targets.find(popup); it != targets.end())
                it->second->dismiss();
            return;
        }
        if (isKeyEvent(type))
            window = popup;
    }
    if (auto it = targets.find(window); it != targets.end())
        it->second->handleEvent(event);
}

void X11Connection::drawAll()
{
    std::vector<xcb_window_t> windows;
    for (const auto& entry : targets)
        windows.push_back(entry.first);
    for (const xcb_window_t window : windows)
        if (auto it = targets.find(window); it != targets.end())
            it->second->drawPending();
}

void X11Connection::stopListeningWhenBroken()
{
    // A connection the server closed stays readable for ever; the windows are gone with it.
    if (listening && xcb_connection_has_error(connection)) {
        runLoop->unregisterEventHandler(this);
        listening = false;
    }
}

} // namespace VSTGUI
