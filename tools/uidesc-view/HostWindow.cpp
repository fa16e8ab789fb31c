// The viewer's top-level window; see HostWindow.h.
#include "HostWindow.h"

#include "vstgui/platform/x11/X11Display.h"
#include "vstgui/platform/x11/XcbReply.h"

#include <cstring>

namespace VSTGUI {

namespace {
// WM_NORMAL_HINTS flags: the program gives a minimum and a maximum size (the same: the editor's).
constexpr uint32_t kMinimumSize = 16;
constexpr uint32_t kMaximumSize = 32;
constexpr uint32_t kDarkGrey = 0x202020;
} // namespace

// A null connection means open never reached the display, so there is nothing to release. The
// handler leaves the run loop before the disconnect, because the disconnect closes the descriptor
// that the loop watches.
HostWindow::~HostWindow()
{
    if (!connection)
        return;
    if (runLoop)
        runLoop->unregisterEventHandler(this);
    // onEvent zeroes windowId once the server reports the window destroyed, so it is not destroyed
    // a second time here.
    if (windowId)
        xcb_destroy_window(connection, windowId);
    xcb_disconnect(connection);
}

xcb_atom_t HostWindow::atom(const char* name)
{
    // Each call waits for a round trip to the server. The 0 asks for the atom to be created if no
    // client has used the name yet; without a reply the result is XCB_ATOM_NONE.
    XcbReply reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void HostWindow::setProperty(xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count, const void* data)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, property, type, format, count, data);
}

bool HostWindow::open(uint16_t width, uint16_t height, const std::string& title, IRunLoop* loop, void (*onClosed)())
{
    connection = connectToDisplay();
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    windowId = xcb_generate_id(connection);
    // The values must stand in the order of their mask bits, lowest first: back pixel, then event
    // mask. Structure events bring the destroy notice that onEvent handles.
    const uint32_t values[] = {kDarkGrey, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, windowId, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // What a window manager reads, when there is one: the title, a fixed size and the close request.
    setProperty(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    setProperty(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, static_cast<uint32_t>(title.size()), title.data());
    uint32_t hints[18] = {};
    // Word 0 holds the flags, words 5 and 6 the minimum size, 7 and 8 the maximum. For a 400 x 300
    // window, 5 and 7 hold 400, 6 and 8 hold 300.
    hints[0] = kMinimumSize | kMaximumSize;
    hints[5] = hints[7] = width;
    hints[6] = hints[8] = height;
    setProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    // Kept in a member because onEvent compares incoming client messages with it.
    deleteWindow = atom("WM_DELETE_WINDOW");
    setProperty(atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    xcb_map_window(connection, windowId);
    xcb_flush(connection);
    // Set before registering, so that the first event already finds its callback. runLoop is set
    // only once registering succeeds, so the destructor unregisters only what was registered;
    // after a failure it still frees the window and connection.
    closed = onClosed;
    if (!loop->registerEventHandler(xcb_get_file_descriptor(connection), this))
        return false;
    runLoop = loop;
    return true;
}

void HostWindow::onEvent(int /*fd*/)
{
    bool gone = false;
    // Drains the queue, since one read from the socket can bring in several events and those left
    // queued would not make the descriptor readable again.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The top bit marks events sent by another client, as close requests are; masking it lets
        // them match the plain type.
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            gone = gone || (message->format == 32 && message->data.data32[0] == deleteWindow);
        } else if (type == XCB_DESTROY_NOTIFY) {
            windowId = 0;
            gone = true;
        }
        std::free(event);
    }
    // A broken connection can keep its descriptor readable, which would wake the loop without end,
    // so the handler is removed and the loss counts as closing.
    if (xcb_connection_has_error(connection)) {
        runLoop->unregisterEventHandler(this);
        gone = true;
    }
    if (gone && closed)
        closed();
}

} // namespace VSTGUI
